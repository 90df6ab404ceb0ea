package org.glimmerhollow.host;

import java.lang.ref.WeakReference;

/** Counts weakly held objects that survive a full collection: what is still strongly held somewhere. */
final class LeakProbe {
    private LeakProbe() {}

    static int liveAfterCollection(Iterable<? extends WeakReference<?>> refs, Object lock) {
        System.gc();
        System.runFinalization();
        System.gc();
        synchronized (lock) {
            int live = 0;
            for (WeakReference<?> ref : refs) live += ref.get() != null ? 1 : 0;
            return live;
        }
    }
}
