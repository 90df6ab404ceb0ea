#pragma once
// Which --tz values the host accepts: a POSIX zone text ("JST-9", "EST5EDT,M3.2.0,M11.1.0") or the name
// of a zone in the system's zone database ("Asia/Tokyo"). Anything else would silently become UTC.

#include <string>

namespace host {

// std offset [dst [offset] [,start[/time],end[/time]]] with its field ranges.
bool isPosixZoneText(const std::string& text);

// A relative name of letters, digits, '_', '+', '-' and '/' (no "." or ".." part) naming a compiled
// zone file under $TZDIR, else /usr/share/zoneinfo.
bool isZoneDatabaseName(const std::string& name);

inline bool isUsableTimeZone(const std::string& tz) { return isPosixZoneText(tz) || isZoneDatabaseName(tz); }

}  // namespace host
