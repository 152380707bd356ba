#pragma once
// The simulated printer's state: its settings as it keeps them (in its own codes, which the options
// reply reports) and the conditions the test words set.
#include <cstdint>
#include <string>

namespace sim {

// Settings in the printer's own codes. Power-on values match a fresh panel configuration.
struct PrinterSettings {
  uint8_t factory_region = 0;    // 0 after a factory reset with B0, 1 after one with A0
  uint8_t quality = 0x00;        // 00 LQ, 01 Draft
  uint8_t direction = 0x01;      // 00 bidirectional on, 01 off
  uint8_t paper = 0x02;          // paper code as sent (02 Letter, 1A A4, ...)
  uint8_t tof = 0x20;            // top margin code
  uint8_t transparency = 0x00;   // 00 no, 02 yes
  uint8_t pitch = 0x10;          // characters per inch, 0 proportional
  uint16_t typeface = 0x0003;    // 0003 Courier, 0006 LT Gothic, 1005 CG Times
  uint8_t orientation = 0x00;    // 00 portrait, 01 landscape
  uint8_t autowrap = 0x00;       // 00 off, 01 on
  uint8_t crdef = 0x00;          // 00 CR=CR, 01 CR=CR+LF
  uint16_t symbol_set = 0x0155;  // the printer's own code (Roman-8)
  uint16_t lines = 60;
  uint8_t inksaver_mono = 0x01;  // 01 none, 02 medium, 03 maximum
  uint8_t inksaver_colour = 0x01;
  uint8_t pattern_black = 1;  // chosen alignment pattern 1-5
  uint8_t pattern_colour = 1;
  bool operator==(const PrinterSettings&) const = default;
};

enum class Cartridge { none, black, colour };
enum class ReplyMode { normal, none, late, shortened, garbled };

struct Conditions {
  bool paper_out = false;
  bool jam = false;
  bool offline = false;
  bool busy = false;
  bool not_ready = false;
  bool port_error = false;
  int error = -1;  // error byte being reported, -1 none
  Cartridge cartridge = Cartridge::colour;
  uint8_t ink[4] = {7, 7, 7, 7};  // black, cyan, magenta, yellow
  ReplyMode reply = ReplyMode::normal;
  int late_reads = 1;  // with ReplyMode::late: the read that first sees a reply
  std::string muted;   // a query the printer leaves unanswered ("options", "ink", ...), "" none
  bool custom_id = false;
  std::string id_text;  // device ID text when custom_id
};

// A symbol set: the PCL identifier the setting command carries and the code the options reply
// reports for it.
struct SymbolSet {
  uint16_t pcl_id;
  uint16_t own_code;
  const char* label;
};
inline constexpr SymbolSet kSymbolSets[20] = {
    {0x0000, 0x0000, "User Default"},   {0x0072, 0x0004, "PC-866 (3R)"},
    {0x0152, 0x0009, "PC-855 (10R)"},   {0x01B2, 0x000B, "PC Bulgarian"},
    {0x01D2, 0x000E, "PC Ukrainian"},   {0x0167, 0x0013, "PC-869 (11G)"},
    {0x01C7, 0x0015, "PC-437 Greek"},   {0x0215, 0x0024, "PC-857 (16U)"},
    {0x01E8, 0x0025, "PC-862 (15H)"},   {0x0235, 0x0026, "PC-852 (17U)"},
    {0x004E, 0x0027, "ISO Latin 2"},    {0x0035, 0x0035, "Legal"},
    {0x0311, 0x0053, "Polish Mazovia"}, {0x0371, 0x0055, "PC Nova (27Q)"},
    {0x0355, 0x0073, "PC-775 Baltic"},  {0x0155, 0x0093, "PC-8 (437)"},
    {0x0195, 0x0115, "PC-850 (12U)"},   {0x0115, 0x0155, "Roman-8"},
    {0x000E, 0x0175, "ISO Latin 1"},    {0x0156, 0x0195, "PC-864 (10V)"},
};

}  // namespace sim
