package org.glimmerhollow.host;

import android.app.Activity;
import com.google.android.gms.ads.AdSize;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Map;

/**
 * The host activity stand-in: every method the native core calls, with answers a test or the desktop
 * host sets through the static script methods, and every call recorded in HostLog.
 */
public class AppActivity extends Activity {
    private static final AppActivity instance = new AppActivity();

    private static boolean present;
    private static boolean throwing;
    private static String langCode;
    private static int versionCode;
    private static float displayDensity;
    private static boolean connected;
    private static boolean sharable;
    private static String bannerSize;
    private static boolean bannerShown;
    private static boolean trackArguments;
    private static final ArrayList<WeakReference<Object>> trackedArguments = new ArrayList<>();

    static {
        reset();
    }

    // --- script -----------------------------------------------------------------------------

    /** Default answers, no banner. The log is cleared separately. */
    public static synchronized void reset() {
        present = true;
        throwing = false;
        langCode = "ja";
        versionCode = 10000000;
        displayDensity = 2.0f;
        connected = true;
        sharable = true;
        bannerSize = null;
        bannerShown = false;
        trackArguments = false;
        trackedArguments.clear();
    }

    public static synchronized void setPresent(boolean value) { present = value; }
    public static synchronized void setThrowing(boolean value) { throwing = value; }
    public static synchronized void setLangCode(String value) { langCode = value; }
    public static synchronized void setVersionCode(int value) { versionCode = value; }
    public static synchronized void setDisplayDensity(float value) { displayDensity = value; }
    public static synchronized void setConnected(boolean value) { connected = value; }
    public static synchronized void setSharable(boolean value) { sharable = value; }
    /** The host changes the banner's visibility on its own. */
    public static synchronized void setBannerShown(boolean value) { bannerShown = value; }
    public static synchronized boolean bannerShown() { return bannerShown; }
    /** Size name of the initialised banner ("BANNER", "SMART_BANNER"), or null. */
    public static synchronized String bannerSize() { return bannerSize; }

    /**
     * Keeps weak references to the objects (strings, maps with their keys and values) handed to the
     * activity's methods, to find native local references that were never released.
     */
    public static synchronized void setTrackArguments(boolean value) {
        trackArguments = value;
        trackedArguments.clear();
    }

    /** How many tracked arguments survive a full collection. */
    public static int liveTrackedArguments() {
        return LeakProbe.liveAfterCollection(trackedArguments, AppActivity.class);
    }

    private static void enter(String name, Object... args) {
        HostLog.record(name, args);
        synchronized (AppActivity.class) {
            if (trackArguments) {
                for (Object arg : args) {
                    if (arg instanceof String || arg instanceof Map) trackedArguments.add(new WeakReference<>(arg));
                    // A map's keys and values were native local references too.
                    if (arg instanceof Map) {
                        for (Map.Entry<?, ?> e : ((Map<?, ?>) arg).entrySet()) {
                            trackedArguments.add(new WeakReference<>(e.getKey()));
                            trackedArguments.add(new WeakReference<>(e.getValue()));
                        }
                    }
                }
            }
        }
        if (throwing) throw new IllegalStateException("host activity stand-in told to throw in " + name);
    }

    // --- host activity ---------------------------------------------------------------------

    public static AppActivity getAppActivity() {
        HostLog.record("getAppActivity");
        synchronized (AppActivity.class) {
            return present ? instance : null;
        }
    }

    public synchronized String GetLangCode() {
        enter("GetLangCode");
        return langCode;
    }

    public synchronized int getVersionCode() {
        enter("getVersionCode");
        return versionCode;
    }

    public synchronized float getDisplayDensity() {
        enter("getDisplayDensity");
        return displayDensity;
    }

    public synchronized boolean isConnected() {
        enter("isConnected");
        return connected;
    }

    public void OpenMailer(String subject, String body) {
        enter("OpenMailer", subject, body);
    }

    public synchronized boolean Sharable() {
        enter("Sharable");
        return sharable;
    }

    public void SendScreenshot(String path) {
        enter("SendScreenshot", path);
    }

    public void sendEvent(String name, Map<?, ?> parameters) {
        enter("sendEvent", name, parameters);
    }

    public synchronized void InitializeBannerAd(AdSize size, String unitId) {
        enter("InitializeBannerAd", size, unitId);
        bannerSize = size == null ? null : size.toString();
    }

    public synchronized void ShowBannerAd() {
        enter("ShowBannerAd");
        if (bannerSize != null) bannerShown = true;
    }

    public synchronized void HideBannerAd() {
        enter("HideBannerAd");
        bannerShown = false;
    }

    public synchronized boolean IsBannerAdShown() {
        enter("IsBannerAdShown");
        return bannerShown;
    }
}
