/*
 * Gathers the link's globals as they stand at the call into one record and posts it, so a poll
 * must have updated them first.
 */
#include "panel/printer/publish.h"

#include "panel/printer/report.h"
#include "panel/printer/state.h"
#include "panel/printer/status.h"
#include "pc/status_board.h"

namespace panel {

void publish_status() {
  const pc::PortEndpoint port = pc::port_endpoint(LPT);
  pc::PrinterStatus s;
  s.json = status_report(LPT, port.endpoint, port.simulated).json();
  s.port = LPT;
  s.endpoint = utf8_text(port.endpoint);  // label values are UTF-8
  s.code = STATUS;
  s.text = status_text();
  s.ready = STATUS == kStatusReady;
  const char* cartridge = cartridge_name();
  // An unknown cartridge is null here and posts as an empty text, while the JSON says null.
  s.cartridge = cartridge ? cartridge : "";
  for (const InkReading& k : ink_readings()) s.ink.push_back({k.name, k.level});
  const PollRecord record = poll_record();
  s.last_success = record.last_success;
  s.failed_polls = record.failures;
  pc::post_status(std::move(s));
}

}  // namespace panel
