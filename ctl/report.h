#pragma once
// A command's answer: named fields in a fixed order, printed either as aligned "Label: value"
// lines for a person or as one JSON object with stable keys for a script. Both come from the
// same fields, so the two can never tell different stories.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

class Report {
 public:
  // A field with an empty label is for the JSON object only, one with an empty key for the
  // text only.
  Report& text(std::string key, std::string label, std::string value);
  Report& number(std::string key, std::string label, long long value);
  Report& boolean(std::string key, bool value);
  Report& null(std::string key, std::string label);
  Report& object(std::string key, std::string label, Report inner);

  bool empty() const { return fields_.empty(); }
  std::string json() const;        // one line, no line end
  std::string text_lines() const;  // every labelled field, one a line, each ending in "\n"
  std::string line() const;        // every labelled field on one line, no line end

 private:
  enum class Kind { text, number, boolean, null, object };
  struct Field {
    Kind kind = Kind::text;
    std::string key, label, text;
    long long number = 0;
    std::shared_ptr<Report> inner;
  };
  std::vector<Field> fields_;
  Field& add(Kind kind, std::string key, std::string label);
  std::string value_text(const Field& f) const;
};

// s as a JSON string with its quotes: quote, backslash and control characters escaped, and
// bytes beyond ASCII as \u00XX so the result is plain ASCII whatever the input held.
std::string json_quote(std::string_view s);

}  // namespace ctl
