package org.glimmerhollow.host;

import java.util.ArrayList;
import java.util.Map;
import java.util.TreeMap;

/**
 * Ordered record of every call the stand-in host classes receive. Arguments are copies: strings,
 * boxed numbers, maps as sorted string maps, other objects by their toString.
 */
public final class HostLog {
    private static final ArrayList<String> names = new ArrayList<>();
    private static final ArrayList<Object[]> args = new ArrayList<>();
    private static final ArrayList<Long> times = new ArrayList<>();

    private HostLog() {}

    public static synchronized void record(String name, Object... values) {
        Object[] copies = new Object[values.length];
        for (int i = 0; i < values.length; ++i) copies[i] = copy(values[i]);
        names.add(name);
        args.add(copies);
        times.add(System.nanoTime());
    }

    public static synchronized int size() {
        return names.size();
    }

    public static synchronized String name(int i) {
        return names.get(i);
    }

    public static synchronized Object[] args(int i) {
        return args.get(i);
    }

    /** When call i was made, on the monotonic clock the native side also reads. */
    public static synchronized long time(int i) {
        return times.get(i);
    }

    public static synchronized void clear() {
        names.clear();
        args.clear();
        times.clear();
    }

    /** A recorded map as keys and values in turn, in key order; null for anything else. */
    public static String[] flatten(Object value) {
        if (!(value instanceof Map)) return null;
        Map<?, ?> map = (Map<?, ?>) value;
        String[] out = new String[map.size() * 2];
        int i = 0;
        for (Map.Entry<?, ?> e : map.entrySet()) {
            out[i++] = String.valueOf(e.getKey());
            out[i++] = String.valueOf(e.getValue());
        }
        return out;
    }

    private static Object copy(Object value) {
        if (value == null) return "null";
        if (value instanceof String) return new String((String) value);
        if (value instanceof Number || value instanceof Boolean) return value;
        if (value instanceof Map) {
            TreeMap<String, String> sorted = new TreeMap<>();
            for (Map.Entry<?, ?> e : ((Map<?, ?>) value).entrySet()) {
                sorted.put(new String(String.valueOf(e.getKey())), new String(String.valueOf(e.getValue())));
            }
            return sorted;
        }
        return value.toString();
    }
}
