package android.content;

/** Stand-in of the platform's context: only its type is used. */
public class Context {
    @Override
    public String toString() {
        return getClass().getSimpleName();
    }
}
