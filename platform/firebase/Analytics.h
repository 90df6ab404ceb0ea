#pragma once
// Analytics of the SDK stand-in: events with typed parameters and user properties, all recorded.

#include "platform/firebase/App.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace firebase::analytics {

// One event parameter: a string, a 32- or 64-bit integer, or a double.
struct Parameter {
  Parameter(const char* parameterName, const char* text) : name(parameterName), value(std::string(text ? text : "")) {}
  Parameter(const char* parameterName, int number) : name(parameterName), value(int32_t{number}) {}
  Parameter(const char* parameterName, int64_t number) : name(parameterName), value(number) {}
  Parameter(const char* parameterName, double number) : name(parameterName), value(number) {}

  const char* name;
  std::variant<std::string, int32_t, int64_t, double> value;
};

void Initialize(const App& app);

void LogEvent(const char* name);
void LogEvent(const char* name, const char* parameterName, const char* value);
void LogEvent(const char* name, const char* parameterName, int value);
void LogEvent(const char* name, const char* parameterName, int64_t value);
void LogEvent(const char* name, const char* parameterName, double value);
void LogEvent(const char* name, const Parameter* parameters, size_t count);

void SetUserProperty(const char* name, const char* value);

}  // namespace firebase::analytics
