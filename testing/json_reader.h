#pragma once

// Tests only: a JSON reader of its own, so that the documents of --json are
// read back by a parser that shares nothing with the program's writer and
// needs nothing installed. It takes the grammar of RFC 8259 strictly (no
// trailing comma, no comment, no leading zero, no control character in a
// string, nothing after the value), decodes every escape, surrogate pairs
// included, into UTF-8, and refuses a key that an object holds twice.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

struct JsonValue {
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;               // a string, in UTF-8
  std::vector<JsonValue> items;   // an array's values, an object's members
  std::vector<std::string> keys;  // an object's keys, one for each member

  bool IsString() const { return kind == Kind::kString; }
  bool IsNumber() const { return kind == Kind::kNumber; }
  bool IsObject() const { return kind == Kind::kObject; }
  // An object's member, or nullptr when it has none of that key (or is not
  // an object).
  const JsonValue* Find(std::string_view key) const;
  // An object's member, or an array's item by its 0-based index in
  // decimal; nullptr when there is none.
  const JsonValue* Member(std::string_view key) const;
  // The member at a dotted path ("board.systemCounter", "days.0.C"), or
  // nullptr.
  const JsonValue* AtPath(std::string_view path) const;
};

// Where and why a document is not JSON.
class JsonSyntaxError : public std::runtime_error {
 public:
  JsonSyntaxError(size_t offset, const std::string& what)
      : std::runtime_error("at byte " + std::to_string(offset) + ": " + what),
        offset_(offset) {}
  size_t offset() const { return offset_; }

 private:
  size_t offset_;
};

// Reads one whole document; throws JsonSyntaxError at its first fault.
JsonValue ParseJson(std::string_view document);

// "null", "boolean", "number", "string", "array" or "object".
const char* KindName(JsonValue::Kind kind);

}  // namespace fixture
