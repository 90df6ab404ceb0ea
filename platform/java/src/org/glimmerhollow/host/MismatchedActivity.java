package org.glimmerhollow.host;

import android.app.Activity;
import java.util.HashMap;

/** A host activity whose methods have the right names but other signatures: none of them must be found. */
public class MismatchedActivity extends Activity {
    private static final MismatchedActivity instance = new MismatchedActivity();

    public static MismatchedActivity getAppActivity() {
        HostLog.record("getAppActivity");
        return instance;
    }

    public int GetLangCode() { return fail("GetLangCode"); }
    public long getVersionCode() { return fail("getVersionCode"); }
    public double getDisplayDensity() { return fail("getDisplayDensity"); }
    public int isConnected() { return fail("isConnected"); }
    public void OpenMailer(String subject) { fail("OpenMailer"); }
    public String Sharable() { fail("Sharable"); return "yes"; }
    public void SendScreenshot(byte[] png) { fail("SendScreenshot"); }
    public void sendEvent(String name, HashMap<String, String> parameters) { fail("sendEvent"); }
    public void InitializeBannerAd(String size, String unitId) { fail("InitializeBannerAd"); }
    public boolean ShowBannerAd() { return fail("ShowBannerAd") != 0; }
    public int HideBannerAd() { return fail("HideBannerAd"); }
    public int IsBannerAdShown() { return fail("IsBannerAdShown"); }

    private static int fail(String name) {
        HostLog.record("mismatched:" + name);
        return 1;
    }
}
