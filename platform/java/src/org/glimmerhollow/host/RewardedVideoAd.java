package org.glimmerhollow.host;

import android.app.Activity;
import java.lang.ref.WeakReference;
import java.util.ArrayList;

/**
 * The in-house rewarded-video stand-in. A load answers isLoading() true for the scripted number of
 * polls, then succeeds or fails with the scripted code; a show keeps isReady() true for the scripted
 * number of polls, then ends shown (rewarded or not) or failed. The script in force at loadAd/showAd
 * applies. Constructor, loadAd and showAd are recorded; the polled queries are not.
 */
public class RewardedVideoAd {
    private static int loadPolls;
    private static boolean loadSucceeds;
    private static long loadErrorCode;
    private static int showPolls;
    private static boolean showSucceeds;
    private static long showErrorCode;
    private static boolean rewardedScript;
    private static int made;
    private static final ArrayList<WeakReference<RewardedVideoAd>> instances = new ArrayList<>();

    static {
        resetScript();
    }

    /** Default script (load and show after one poll, rewarded); forgets the instances made so far. */
    public static synchronized void resetScript() {
        script(1, true, 0, 1, true, 0, true);
        instances.clear();
    }

    /** How many instances made since resetScript survive a full collection. */
    public static int liveInstances() {
        return LeakProbe.liveAfterCollection(instances, RewardedVideoAd.class);
    }

    public static synchronized void script(int loadPollCount, boolean loadOk, long loadCode, int showPollCount,
                                           boolean showOk, long showCode, boolean rewarded) {
        loadPolls = loadPollCount;
        loadSucceeds = loadOk;
        loadErrorCode = loadCode;
        showPolls = showPollCount;
        showSucceeds = showOk;
        showErrorCode = showCode;
        rewardedScript = rewarded;
    }

    private enum State { IDLE, LOADING, READY, SHOWING }

    private final int serial;
    private State state = State.IDLE;
    private int pollsLeft;
    private boolean loadingSucceeded;
    private long loadingError;
    private boolean showingSucceeded;
    private long showingError;
    private boolean rewarded;

    public RewardedVideoAd() {
        synchronized (RewardedVideoAd.class) {
            serial = ++made;
            instances.add(new WeakReference<>(this));
        }
        HostLog.record("RewardedVideoAd.new", serial);
    }

    public synchronized void loadAd(Activity activity, String unitId) {
        HostLog.record("RewardedVideoAd.loadAd", serial, activity, unitId);
        if (activity == null) throw new NullPointerException("loadAd needs the activity");
        if (state == State.LOADING || state == State.SHOWING) return;
        state = State.LOADING;
        synchronized (RewardedVideoAd.class) {
            pollsLeft = loadPolls;
        }
        if (pollsLeft <= 0) finishLoading();
    }

    public synchronized void showAd(Activity activity) {
        HostLog.record("RewardedVideoAd.showAd", serial, activity);
        if (activity == null) throw new NullPointerException("showAd needs the activity");
        rewarded = false;
        if (state != State.READY) {
            showingSucceeded = false;
            showingError = -1;
            return;
        }
        state = State.SHOWING;
        synchronized (RewardedVideoAd.class) {
            pollsLeft = showPolls;
        }
        if (pollsLeft <= 0) finishShowing();
    }

    public synchronized boolean isReady() {
        if (state == State.SHOWING && pollsLeft-- <= 0) finishShowing();
        return state == State.READY || state == State.SHOWING;
    }

    public synchronized boolean isLoading() {
        if (state == State.LOADING && pollsLeft-- <= 0) finishLoading();
        return state == State.LOADING;
    }

    public synchronized boolean isRewarded() { return rewarded; }
    public synchronized boolean isLoadingAdSucceeded() { return loadingSucceeded; }
    public synchronized boolean isShowingAdSucceeded() { return showingSucceeded; }
    public synchronized long getLastErrorCodeForLoadingAd() { return loadingError; }
    public synchronized long getLastErrorCodeForShowingAd() { return showingError; }

    private void finishLoading() {
        synchronized (RewardedVideoAd.class) {
            loadingSucceeded = loadSucceeds;
            loadingError = loadSucceeds ? 0 : loadErrorCode;
        }
        state = loadingSucceeded ? State.READY : State.IDLE;
    }

    private void finishShowing() {
        synchronized (RewardedVideoAd.class) {
            showingSucceeded = showSucceeds;
            showingError = showSucceeds ? 0 : showErrorCode;
            rewarded = showSucceeds && rewardedScript;
        }
        state = State.IDLE;
    }
}
