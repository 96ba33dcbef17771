/*
 * Turns JSON text into a tree of JsonValue by recursive descent, then answers lookups in that
 * tree. ParseJson hands the text to a Parser, whose Value picks a method by the first character;
 * Object and Array call Value again for what they contain. They all advance one shared position,
 * pos_, and a fault throws from Fail with that position, so no partial tree is returned. Find,
 * Member and AtPath return pointers into the tree, good only while it lives unchanged.
 */
#include "testing/json_reader.h"

#include <cstdint>
#include <cstdlib>

namespace fixture {
namespace {

// Deeper nesting than any document of the program is refused rather than
// followed down the stack.
constexpr int kMaxDepth = 64;

// The lead byte tells the length and each later byte carries six bits: U+00FC gives 0xC0 | 3 and
// 0x80 | 0x3C, the bytes C3 BC.
void AppendUtf8(uint32_t code_point, std::string* out) {
  if (code_point < 0x80) {
    out->push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  explicit Parser(std::string_view document) : in_(document) {}

  JsonValue Document() {
    JsonValue value = Value(0);
    SkipSpace();
    if (pos_ != in_.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw JsonSyntaxError(pos_, what);
  }

  bool AtEnd() const { return pos_ >= in_.size(); }
  // The end reads as '\0', which no rule of the grammar accepts, so callers can look ahead without
  // a bounds check. A real null byte looks the same; where that matters, AtEnd decides.
  char Peek() const { return AtEnd() ? '\0' : in_[pos_]; }

  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' ||
                        Peek() == '\r')) {
      ++pos_;
    }
  }

  void Expect(char c) {
    if (Peek() != c || AtEnd()) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  JsonValue Value(int depth) {
    // The outermost value has depth 0, so 65 arrays one inside another pass and a 66th is refused.
    if (depth > kMaxDepth) Fail("nested too deeply");
    SkipSpace();
    JsonValue value;
    switch (Peek()) {
      case '{':
        Object(depth, &value);
        break;
      case '[':
        Array(depth, &value);
        break;
      case '"':
        value.kind = JsonValue::Kind::kString;
        value.text = String();
        break;
      case 't':
        Literal("true");
        value.kind = JsonValue::Kind::kBoolean;
        value.boolean = true;
        break;
      case 'f':
        Literal("false");
        value.kind = JsonValue::Kind::kBoolean;
        break;
      // A new JsonValue already has kind kNull, as it has boolean false for the case above.
      case 'n':
        Literal("null");
        break;
      // Whatever starts no other value lands here, the end of the text included; Number then
      // refuses it as "not a value".
      default:
        value.kind = JsonValue::Kind::kNumber;
        value.number = Number();
    }
    return value;
  }

  void Object(int depth, JsonValue* value) {
    value->kind = JsonValue::Kind::kObject;
    Expect('{');
    SkipSpace();
    if (Peek() == '}') {
      ++pos_;
      return;
    }
    while (true) {
      SkipSpace();
      if (Peek() != '"') Fail("expected a key");
      std::string key = String();
      // Find works on the half-built object because kind was set first and keys and items are of
      // equal length at this point.
      if (value->Find(key) != nullptr) Fail("the key \"" + key + "\" again");
      SkipSpace();
      Expect(':');
      // Both lists grow by one per member: Find takes the index of a key as the index of its item.
      value->items.push_back(Value(depth + 1));
      value->keys.push_back(std::move(key));
      SkipSpace();
      if (Peek() == '}') break;
      // After a comma the loop demands another key, which is what refuses {"a": 1,}.
      Expect(',');
    }
    ++pos_;
  }

  void Array(int depth, JsonValue* value) {
    value->kind = JsonValue::Kind::kArray;
    Expect('[');
    SkipSpace();
    if (Peek() == ']') {
      ++pos_;
      return;
    }
    while (true) {
      value->items.push_back(Value(depth + 1));
      SkipSpace();
      if (Peek() == ']') break;
      Expect(',');
    }
    ++pos_;
  }

  void Literal(std::string_view word) {
    // Near the end substr gives a shorter piece, so "tru" simply compares unequal.
    if (in_.substr(pos_, word.size()) != word) Fail("not a value");
    pos_ += word.size();
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  double Number() {
    const size_t start = pos_;
    if (Peek() == '-') ++pos_;
    // A leading zero stands alone: in 01 the number ends after the 0, and the caller refuses the 1
    // that is left.
    if (Peek() == '0') {
      ++pos_;
    } else if (IsDigit(Peek())) {
      Digits();
    } else {
      Fail("not a value");
    }
    if (Peek() == '.') {
      ++pos_;
      if (!IsDigit(Peek())) Fail("no digit after the point");
      Digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!IsDigit(Peek())) Fail("no digit in the exponent");
      Digits();
    }
    // strtod needs a terminated string, which a view does not promise, so the checked characters
    // are copied.
    const std::string number(in_.substr(start, pos_ - start));
    return std::strtod(number.c_str(), nullptr);
  }

  void Digits() {
    while (IsDigit(Peek())) ++pos_;
  }

  std::string String() {
    Expect('"');
    std::string out;
    while (true) {
      if (AtEnd()) Fail("the string does not end");
      const char c = in_[pos_++];
      if (c == '"') return out;
      // Without the cast, bytes of UTF-8 from 0x80 up would be negative where char is signed, and
      // be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) {
        // Steps back so that the error's offset is that of the offending byte.
        --pos_;
        Fail("a control character in a string");
      }
      if (c == '\\') {
        Escape(&out);
      } else {
        out.push_back(c);
      }
    }
  }

  void Escape(std::string* out) {
    const char c = Peek();
    ++pos_;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out->push_back(c);
        return;
      case 'b':
        out->push_back('\b');
        return;
      case 'f':
        out->push_back('\f');
        return;
      case 'n':
        out->push_back('\n');
        return;
      case 'r':
        out->push_back('\r');
        return;
      case 't':
        out->push_back('\t');
        return;
      case 'u':
        AppendUtf8(CodePoint(), out);
        return;
      default:
        --pos_;
        Fail("an unknown escape");
    }
  }

  // The code point of \uXXXX (the "\u" read), with the low half of a
  // surrogate pair that follows a high one; a half alone is refused.
  uint32_t CodePoint() {
    const uint32_t unit = Hex4();
    if (unit >= 0xDC00 && unit <= 0xDFFF) Fail("a lone low surrogate");
    if (unit < 0xD800 || unit > 0xDBFF) return unit;
    if (in_.substr(pos_, 2) != "\\u") Fail("a lone high surrogate");
    pos_ += 2;
    const uint32_t low = Hex4();
    if (low < 0xDC00 || low > 0xDFFF) Fail("a lone high surrogate");
    // Each half carries ten bits: for D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }

  uint32_t Hex4() {
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      int digit = 0;
      if (IsDigit(c)) {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        Fail("not four hexadecimal digits");
      }
      unit = unit * 16 + static_cast<uint32_t>(digit);
      ++pos_;
    }
    return unit;
  }

  // Only a view: the text must outlive the Parser. The resulting tree holds its own strings and
  // does not depend on it.
  std::string_view in_;
  size_t pos_ = 0;
};

}  // namespace

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::kObject) return nullptr;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &items[i];
  }
  return nullptr;
}

const JsonValue* JsonValue::Member(std::string_view key) const {
  if (kind != Kind::kArray) return Find(key);
  // Nine digits at most keep index below 10^9, so it cannot overflow even a 32-bit size_t.
  if (key.empty() || key.size() > 9) return nullptr;
  size_t index = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return nullptr;
    index = index * 10 + static_cast<size_t>(c - '0');
  }
  return index < items.size() ? &items[index] : nullptr;
}

// Goes down one step for each part between dots: "days.0.C" takes member days, its item 0, then
// member C. A step that finds nothing ends the loop with nullptr. A key that itself contains a dot
// cannot be reached this way.
const JsonValue* JsonValue::AtPath(std::string_view path) const {
  const JsonValue* node = this;
  while (node != nullptr) {
    const size_t dot = path.find('.');
    node = node->Member(path.substr(0, dot));
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return node;
}

JsonValue ParseJson(std::string_view document) {
  return Parser(document).Document();
}

const char* KindName(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::kNull:
      return "null";
    case JsonValue::Kind::kBoolean:
      return "boolean";
    case JsonValue::Kind::kNumber:
      return "number";
    case JsonValue::Kind::kString:
      return "string";
    case JsonValue::Kind::kArray:
      return "array";
    case JsonValue::Kind::kObject:
      return "object";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

}  // namespace fixture
