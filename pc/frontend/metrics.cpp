#include "pc/frontend/metrics.h"

namespace pc {

namespace {

// The labels every series of the printer has: which printer it is.
std::string printer_labels(const PrinterStatus& s) {
  return "endpoint=\"" + label_value(s.endpoint) + "\",port=\"" + std::to_string(s.port) + "\"";
}

class Exposition {
 public:
  Exposition(const PrinterStatus& s) : labels_(printer_labels(s)) {}

  void family(const char* name, const char* type, const char* help) {
    name_ = name;
    out_ += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
  }
  // A sample of the current family; more are labels after the printer's ("colour=\"black\"").
  void sample(long long value, const std::string& more = "") {
    out_ += name_ + "{" + labels_ + (more.empty() ? "" : "," + more) + "} " +
            std::to_string(value) + "\n";
  }
  std::string text() const { return out_; }

 private:
  std::string labels_, name_, out_;
};

std::string label(const char* name, std::string_view value) {
  return std::string(name) + "=\"" + label_value(value) + "\"";
}

}  // namespace

std::string label_value(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string metrics_text(const PrinterStatus& s) {
  Exposition e(s);
  e.family("inkdesk_printer_status", "gauge",
           "The printer's status code and text as labels; always 1.");
  e.sample(1, label("code", std::to_string(s.code)) + "," + label("text", s.text));
  e.family("inkdesk_printer_ready", "gauge", "1 when the printer is ready, else 0.");
  e.sample(s.ready ? 1 : 0);
  e.family("inkdesk_printer_cartridge", "gauge",
           "The installed cartridge (black, colour, none or unknown) as a label; always 1.");
  e.sample(1, label("cartridge", s.cartridge.empty() ? "unknown" : s.cartridge));
  e.family("inkdesk_printer_ink_level", "gauge",
           "Ink level from 0 (empty) to 7 (full), by colour as the printer reports it; "
           "colour=\"colour\" is the lowest of cyan, magenta and yellow.");
  for (const PrinterStatus::Ink& k : s.ink) e.sample(k.level, label("colour", k.name));
  e.family("inkdesk_printer_last_successful_poll_timestamp_seconds", "gauge",
           "When a poll last read the printer's state, in Unix seconds.");
  if (s.last_success > 0) e.sample(s.last_success);
  e.family("inkdesk_printer_failed_polls_total", "counter",
           "Polls that could not read the printer's state: the channel unusable, or a "
           "detection that failed.");
  e.sample((long long)s.failed_polls);
  return e.text();
}

}  // namespace pc
