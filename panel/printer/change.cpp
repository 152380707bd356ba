// The read-back is a wait the user may end (a key then counts as no answer); without the channel
// the remembered value includes what its partner rule moved.
#include "panel/printer/change.h"

#include "panel/printer/commands.h"
#include "panel/printer/options.h"
#include "panel/printer/settings.h"
#include "panel/printer/state.h"

namespace panel {

namespace {

constexpr int kReadBackTries = 3;

void remember(const SettingRow& r, int menu, int row, int value) {
  if (r.variable && !r.is_count) *r.variable = int16_t(value);
  if (const Partner* p = partner_of(menu, row, value)) {
    int16_t* other = row_variable(p->other_menu, p->other_row);
    if (*other == p->conflict) *other = p->instead;
  }
}

}  // namespace

Change change_setting(int menu, int row, int value) {
  const SettingRow* r = option_row(menu, row);
  if (!r) return Change::not_sent;
  // The lines command carries the count from its global.
  int16_t* count = r->is_count ? r->variable : nullptr;
  const int16_t before = count ? *count : 0;
  if (count) *count = int16_t(value);
  if (printCode(menu, row, count ? 0 : value) == -1) {
    if (count) *count = before;
    return Change::not_sent;
  }
  if (BIDI_DRV != 1) {
    remember(*r, menu, row, value);
    return Change::remembered;
  }
  if (read_options(kReadBackTries) == 1) return Change::read_back;
  if (count) *count = before;
  return Change::not_read_back;
}

}  // namespace panel
