package org.glimmerhollow.host;

import android.app.Activity;

/** A host activity that lacks every method the native core calls. */
public class BareActivity extends Activity {
    private static final BareActivity instance = new BareActivity();

    public static BareActivity getAppActivity() {
        HostLog.record("getAppActivity");
        return instance;
    }
}
