#pragma once
// The template of the running hgetdata edit: which positions are editable and what they take,
// cursor movement over the literal positions, and the editing routines that stay inside the run
// of editable positions around the cursor. Private to toolkit/input.
namespace tk {

constexpr int kMaxTemplateField = 128;

// Takes the template (cut at _max); -21 when it has no editable position within the field.
int _settemplate(const char* templ);
extern int _tfirst;  // the first editable position

// The template character (upper case) of an editable position, 0 for a literal or outside.
int _tkind(int p);
bool _teditable(int p);
int _trun(int p);  // editable positions from p on, up to the next literal or the field's end
int _tlast(const char* s);  // the last editable position a character starts at

// The field prepared from s: padded with spaces to _max, literals in place, and no double-byte
// character outside two editable positions (or a literal one of the template's).
void _tprepare(char* s, int length);

// The next editable position to the right of p (back left when there is none), and to the left.
int _tright(const char* s, int p);
int _tleft(const char* s, int p);

// The key as it is stored at position p (converted, a jamo, or the key), or -1 when refused.
int _tclassify(int key, int p);
// Whether a syllable fits at p: Hangul allowed there and the next position editable.
bool _tsyllablefits(int p);

// The template-aware routines behind _strhins, _streins, _strhdel and _hanroom.
int _tstrhins(char* s, int pos, int max);
int _tstreins(char* s, int pos, int max);
int _tstrhdel(char* s, int pos);
int _thanroom(const char* s, int* cursor, int max);

}  // namespace tk
