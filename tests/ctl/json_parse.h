// A strict little JSON reader for the tests: one value, nothing after it, no duplicate keys,
// objects keeping their keys' order, strings decoded to UTF-8.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace jsontest {

struct Value {
  enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> array;
  std::vector<std::string> keys;  // in the order they came
  std::map<std::string, Value> members;

  bool has(const std::string& key) const { return members.count(key) != 0; }
  // The member, or a null value when there is none.
  const Value& operator[](const std::string& key) const {
    static const Value none;
    auto it = members.find(key);
    return it == members.end() ? none : it->second;
  }
  bool is_null() const { return kind == Kind::null; }
};

class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {}

  bool document(Value* v) { return value(v, 0) && (blanks(), i_ == t_.size()); }

 private:
  std::string_view t_;
  size_t i_ = 0;

  void blanks() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
      ++i_;
  }
  bool take(char c) {
    blanks();
    if (i_ < t_.size() && t_[i_] == c) return ++i_, true;
    return false;
  }
  bool word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool value(Value* v, int depth) {
    if (depth > 32) return false;
    blanks();
    if (i_ >= t_.size()) return false;
    const char c = t_[i_];
    if (c == '{') return object(v, depth);
    if (c == '[') return array(v, depth);
    if (c == '"') return v->kind = Value::Kind::string, string(&v->string);
    if (word("true")) return v->kind = Value::Kind::boolean, v->boolean = true, true;
    if (word("false")) return v->kind = Value::Kind::boolean, v->boolean = false, true;
    if (word("null")) return v->kind = Value::Kind::null, true;
    return number(v);
  }

  bool object(Value* v, int depth) {
    v->kind = Value::Kind::object;
    ++i_;
    if (take('}')) return true;
    do {
      std::string key;
      blanks();
      if (i_ >= t_.size() || t_[i_] != '"' || !string(&key) || !take(':')) return false;
      if (v->members.count(key)) return false;
      if (!value(&v->members[key], depth + 1)) return false;
      v->keys.push_back(key);
    } while (take(','));
    return take('}');
  }

  bool array(Value* v, int depth) {
    v->kind = Value::Kind::array;
    ++i_;
    if (take(']')) return true;
    do {
      v->array.emplace_back();
      if (!value(&v->array.back(), depth + 1)) return false;
    } while (take(','));
    return take(']');
  }

  static void utf8(unsigned cp, std::string* out) {
    if (cp < 0x80) {
      *out += char(cp);
    } else if (cp < 0x800) {
      *out += char(0xC0 | cp >> 6);
      *out += char(0x80 | (cp & 0x3F));
    } else {
      *out += char(0xE0 | cp >> 12);
      *out += char(0x80 | (cp >> 6 & 0x3F));
      *out += char(0x80 | (cp & 0x3F));
    }
  }

  bool string(std::string* out) {
    ++i_;
    while (i_ < t_.size()) {
      const unsigned char c = static_cast<unsigned char>(t_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        *out += char(c);
        continue;
      }
      if (i_ >= t_.size()) return false;
      const char e = t_[i_++];
      static const std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
      if (size_t k = kFrom.find(e); k != std::string_view::npos) {
        *out += kTo[k];
      } else if (e == 'u' && i_ + 4 <= t_.size()) {
        unsigned cp = 0;
        for (int k = 0; k < 4; ++k) {
          const char h = t_[i_++];
          const int d = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
          if (d < 0) return false;
          cp = cp * 16 + unsigned(d);
        }
        utf8(cp, out);
      } else {
        return false;
      }
    }
    return false;
  }

  bool number(Value* v) {
    const size_t start = i_;
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    const size_t digits = i_;
    while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
    if (i_ == digits || (t_[digits] == '0' && i_ - digits > 1)) return false;
    if (i_ < t_.size() && t_[i_] == '.') {
      const size_t frac = ++i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      if (i_ == frac) return false;
    }
    v->kind = Value::Kind::number;
    v->number = std::stod(std::string(t_.substr(start, i_ - start)));
    return true;
  }
};

// One JSON text; false when it is not exactly one well-formed value.
inline bool parse(std::string_view text, Value* out) {
  *out = Value{};
  return Reader(text).document(out);
}

}  // namespace jsontest
