#pragma once
// A report of the printer's state: named fields in a fixed order, printed either as aligned
// "Label: value" lines for a person or as one JSON object with stable keys for a script. Both
// come from the same fields, so the two never tell different stories, and the fields of the
// port, the status and the ink are built here from the link's state, so every program that
// reports on the printer (inkctl, the panel's web status) gives the same object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace panel {

class Report {
 public:
  // A field with an empty label is for the JSON object only, one with an empty key for the
  // text only. Text is kept as valid UTF-8 (utf8_text).
  Report& text(std::string key, std::string label, std::string_view value);
  Report& number(std::string key, std::string label, long long value);
  Report& boolean(std::string key, bool value);
  Report& null(std::string key, std::string label);
  Report& object(std::string key, std::string label, Report inner);

  std::string json() const;        // one line of UTF-8, no line end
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
  template <class Json>
  Json to_json() const;
};

// Bytes as valid UTF-8: each well-formed UTF-8 sequence as it is, every other byte from 0x80 up
// as the Latin-1 character of its number (what a device ID from before UTF-8 most likely meant).
std::string utf8_text(std::string_view bytes);

// A text of the panel's, trimmed of the blanks that pad it on the screen.
std::string trimmed(const char* text);
// The status text of STATUS, trimmed ("Printer is Ready"); "Unknown" for a code without one.
std::string status_text();
// The device ID check_deviceID last read, as text: control characters left out, the rest as
// utf8_text makes it ("" when nothing came).
std::string device_id_report_text();

// The cartridge's name in reports ("black", "colour", "none"); nullptr before it is known.
const char* cartridge_name();
// One ink level the printer reported, 0 (empty) to 7 (full), by the name its report key ends in.
struct InkReading {
  const char* name;  // black, colour (the lowest of the three, the gauge's), cyan, magenta, yellow
  int level;
};
// Every ink level of the last ink reply, in the reports' order; empty before one came.
std::vector<InkReading> ink_readings();

// The port and what stands behind it: "port", "endpoint", "simulated"; the text says
// "(simulated printer)" after the endpoint when it is one.
void add_port(Report& r, int lpt, std::string_view endpoint, bool simulated);
// The status code and text, and whether the printer is ready.
void add_status(Report& r);
// The cartridge, the gauge's ink level, and every level the printer reported.
void add_ink(Report& r);
void add_device_id(Report& r);
// The printer's status as `inkctl status` reports it and the panel publishes it: the port, the
// status, the ink and the device ID.
Report status_report(int lpt, std::string_view endpoint, bool simulated);

}  // namespace panel
