package android.app;

import android.content.Context;

/** Stand-in of the platform's activity: only its type is used. */
public class Activity extends Context {}
