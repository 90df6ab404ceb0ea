/*
 * Decides whether a text can serve as a time zone, either by grammar or by finding a zone file.
 * The grammar helpers share one Reader and move it past whatever they match; a failed helper does
 * not move it back, so the caller gives up at the first false. A text passes only if the last
 * helper leaves the reader at its end.
 */
#include "host/TimeZoneText.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace host {
namespace {

// A cursor over the zone text.
struct Reader {
  const std::string& s;
  size_t at = 0;

  bool done() const { return at >= s.size(); }
  // The NUL returned at the end matches no letter, digit or sign, so the loops below stop there
  // without a bounds check of their own.
  char peek() const { return done() ? '\0' : s[at]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at;
    return true;
  }
  // 1 to `maxDigits` digits into `out`.
  bool number(int maxDigits, int& out) {
    int digits = 0;
    out = 0;
    while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(peek()))) {
      out = out * 10 + (s[at++] - '0');
      ++digits;
    }
    return digits > 0;
  }
};

// "ABC" (three or more letters) or "<+09>" (three or more letters, digits, '+' or '-').
bool zoneName(Reader& r) {
  size_t length = 0;
  if (r.take('<')) {
    while (std::isalnum(static_cast<unsigned char>(r.peek())) || r.peek() == '+' || r.peek() == '-') {
      ++r.at;
      ++length;
    }
    // Signs and digits count towards the length, so "<+09>" just reaches three.
    return r.take('>') && length >= 3;
  }
  while (std::isalpha(static_cast<unsigned char>(r.peek()))) {
    ++r.at;
    ++length;
  }
  return length >= 3;
}

// [+-]hh[:mm[:ss]] with hh up to `maxHours`.
bool clockTime(Reader& r, int maxHours) {
  if (!r.take('+')) r.take('-');
  int value = 0;
  // Three digits are read because rule times go up to 167; an offset such as "100" is then refused
  // by its limit of 24.
  if (!r.number(3, value) || value > maxHours) return false;
  for (int part = 0; part < 2 && r.take(':'); ++part) {
    if (!r.number(2, value) || value > 59) return false;
  }
  return true;
}

// Jn (1..365), n (0..365) or Mm.w.d, then an optional /time.
bool ruleDate(Reader& r) {
  int value = 0;
  if (r.take('J')) {
    if (!r.number(3, value) || value < 1 || value > 365) return false;
  } else if (r.take('M')) {
    int week = 0, day = 0;
    // A day needs no lower check, as number() reads digits only and cannot yield a negative value.
    if (!r.number(2, value) || value < 1 || value > 12 || !r.take('.') || !r.number(1, week) || week < 1 || week > 5 ||
        !r.take('.') || !r.number(1, day) || day > 6) {
      return false;
    }
  } else if (!r.number(3, value) || value > 365) {
    return false;
  }
  return !r.take('/') || clockTime(r, 167);
}

}  // namespace

bool isPosixZoneText(const std::string& text) {
  Reader r{text};
  if (!zoneName(r) || !clockTime(r, 24)) return false;
  if (r.done()) return true;
  if (!zoneName(r)) return false;
  if (r.done()) return true;
  // In "EST5EDT,M3.2.0,M11.1.0" a comma follows the second name, so no offset is read; any other
  // character there must begin one.
  if (r.peek() != ',' && !clockTime(r, 24)) return false;
  if (r.done()) return true;
  return r.take(',') && ruleDate(r) && r.take(',') && ruleDate(r) && r.done();
}

bool isZoneDatabaseName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  std::istringstream parts(name);
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '+' && c != '-') return false;
    }
  }
  // getline gives no empty part after a final slash, so "Asia/" would pass the loop as "Asia"
  // alone.
  if (name.back() == '/') return false;
  const char* dir = std::getenv("TZDIR");
  const std::string root = dir && *dir ? dir : "/usr/share/zoneinfo";
  std::ifstream file(root + "/" + name, std::ios::binary);
  char magic[4] = {};
  // A file that cannot be opened or has fewer than four bytes fails the read, which counts as no
  // zone.
  return file.read(magic, sizeof magic) && std::string(magic, sizeof magic) == "TZif";
}

}  // namespace host
