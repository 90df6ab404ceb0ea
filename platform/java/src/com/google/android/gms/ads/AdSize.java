package com.google.android.gms.ads;

import android.content.Context;
import org.glimmerhollow.host.HostLog;

/** Stand-in of the ad SDK's banner sizes: the two constants the native core reads, with settable pixel sizes. */
public final class AdSize {
    public static final AdSize BANNER = new AdSize("BANNER");
    public static final AdSize SMART_BANNER = new AdSize("SMART_BANNER");

    private final String name;
    private int widthInPixels;
    private int heightInPixels;

    static {
        resetSizes();
    }

    private AdSize(String name) {
        this.name = name;
    }

    public static synchronized void resetSizes() {
        BANNER.widthInPixels = 320;
        BANNER.heightInPixels = 50;
        SMART_BANNER.widthInPixels = 720;
        SMART_BANNER.heightInPixels = 100;
    }

    /** Sets the pixel size of "BANNER" or "SMART_BANNER"; false for another name. */
    public static synchronized boolean setPixelSize(String sizeName, int width, int height) {
        AdSize size = "BANNER".equals(sizeName) ? BANNER : "SMART_BANNER".equals(sizeName) ? SMART_BANNER : null;
        if (size == null) return false;
        size.widthInPixels = width;
        size.heightInPixels = height;
        return true;
    }

    public int getWidthInPixels(Context context) {
        HostLog.record("AdSize.getWidthInPixels", name, context);
        if (context == null) throw new NullPointerException("getWidthInPixels needs a context");
        synchronized (AdSize.class) {
            return widthInPixels;
        }
    }

    public int getHeightInPixels(Context context) {
        HostLog.record("AdSize.getHeightInPixels", name, context);
        if (context == null) throw new NullPointerException("getHeightInPixels needs a context");
        synchronized (AdSize.class) {
            return heightInPixels;
        }
    }

    @Override
    public String toString() {
        return name;
    }
}
