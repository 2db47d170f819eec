// Judging a student's order of the four processes against the order that made a block,
// fairly and so that it teaches:
// - the evidence rules: for every ordered pair of processes, what on the block shows that
//   one came before the other, and the principle of relative dating behind it;
// - the look-alike table: for two orders of all four processes, in which display modes
//   their blocks can be told apart at all (some cannot: later sediment hides what would
//   show the difference). The table is data/lookalikes.txt, measured on the drawings by
//   scripts/make-lookalikes.sh with the pixel rule below and compiled into the model;
// - the pixel rule that decides whether two drawings of the same view differ.
// GL-free: the browser edition's entry and the worksheet tool use it as it is.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/process_history.h"

using Order = std::array<ProcessCode, 4>;  // oldest first

constexpr int DISPLAY_MODES = 3;  // Solid, Stripes, Transparent, as the radio group numbers them
// "Solid", "Stripes", "Transparent"; "" for any other mode.
const char* display_mode_word(int mode);

struct SceneFacts;

struct EvidenceRule {
  ProcessCode earlier;
  ProcessCode later;
  // What on the block shows the order, and what follows, in a student's words.
  const char* shows;
  // The principle, as textbooks name it.
  const char* principle;
  // The display mode that shows it best, and where to look there.
  int best_mode;
  const char* look;
  // The rule's name in the tables of texts (data/texts): "V-F", "E-F-buried".
  const char* name;
  // Whether the block of an order shows what the rule says; the first rule of a pair that
  // holds for a block is the one its evidence cites.
  bool (*holds)(const SceneFacts& facts);
  // The one display mode that shows it (what it cites lies under later rock); -1 when
  // every mode shows it.
  int only_mode = -1;
};

// What the block of an order shows, as the scene builder makes it, for the processes the
// order holds (a fact about an absent process is false).
struct SceneFacts {
  bool water = false;               // water stands on the sediment
  bool cones_standing = false;      // the cones stand in sight on the top
  bool cones_buried = false;        // the cones stand whole under the sediment
  bool cones_gone = false;          // the volcano's cones were worn away
  bool cones_on_worn_top = false;   // the cones stand (in sight or buried) on a worn surface
  bool dike_cut = false;            // the fault offsets the dike
  bool dike_top_worn = false;       // erosion wore the dike's top
  bool dike_top_covered = false;    // sediment lies over the dike's top
  bool scarp_buried = false;        // sediment fills the dropped side up to the footwall's top
  bool scarp_worn = false;          // erosion wore the fault's face
  bool top_level_across_fault = false;  // a worn top runs across the fault with no step
  bool worn_surface_buried = false; // the sediment lies on a worn surface (an unconformity)
  bool sediment_offset = false;     // the fault offsets the sediment
  bool sediment_top_worn = false;   // erosion wore the sediment's top
};
SceneFacts scene_facts(const Order& order);

// The usual rule for "earlier came before later"; nullptr unless both are processes and
// differ.
const EvidenceRule* evidence_rule(ProcessCode earlier, ProcessCode later);
// The rule for the pair as the block of this order shows it: the first of the pair's
// rules that holds for the order's scene; nullptr when none does (or the order does not
// put earlier before later).
const EvidenceRule* evidence_rule_in(const Order& truth, ProcessCode earlier, ProcessCode later);
// Every rule, each pair's rules together, the usual one first.
const std::vector<const EvidenceRule*>& all_evidence_rules();

// "The fault offsets the dike, so the volcano came first (cross-cutting relationships)."
std::string evidence_sentence(const EvidenceRule& rule);
// The rule's name in the tables of texts (data/texts).
std::string evidence_key(const EvidenceRule& rule);

// The pairs of processes the answer puts the wrong way round, as the rules of the true
// order (earlier as the truth has it), in the truth's order of pairs. Places holding no
// process or a process twice are skipped.
std::vector<const EvidenceRule*> misplaced_pairs(const Order& truth, const Order& answer);

// True if the order holds each of the four processes once.
bool is_full_order(const Order& order);

// Whether the blocks of two full orders can be told apart in this display mode from any
// view of the ring the table was measured on. Equal orders never can; an order that is
// not full, or a mode out of range, always can.
bool told_apart(const Order& a, const Order& b, int mode);

// The orders whose blocks look the same as this one's in the mode (the order itself left
// out), in the order of the table's rows.
std::vector<Order> look_alikes(const Order& order, int mode);

// The whole table as read: every pair of full orders that looks the same in some mode,
// with its modes; the first order of a pair comes first in the list of orders of
// test_table's rows.
struct LookAlikePair {
  Order a, b;
  bool told_apart[DISPLAY_MODES];
};
const std::vector<LookAlikePair>& look_alike_table();
// told_apart by another table.
bool told_apart_in(const std::vector<LookAlikePair>& table, const Order& a, const Order& b, int mode);

enum class Verdict {
  INCOMPLETE,       // a place is empty or a process appears twice
  RIGHT,            // the very order
  SAME_BLOCK,       // another order whose block no mode tells apart: accepted
  SOME_MODES_TELL,  // looks the same in some modes only
  WRONG,            // every mode tells them apart
};

struct Judgement {
  Verdict verdict = Verdict::INCOMPLETE;
  bool place_right[4] = {false, false, false, false};
  bool told_apart[DISPLAY_MODES] = {true, true, true};  // for the answer's block and the truth's
  std::vector<const EvidenceRule*> misplaced;
  // What the water says of the last process, where the answer's last is not the truth's
  // and one of them is sedimentation; empty otherwise.
  std::string last_process;
  // The same as a name in the tables of texts: "waterLast", "noWater" or "".
  std::string last_process_key;
  // Where the summary of SOME_MODES_TELL says to look: the rule whose look it names
  // (nullptr: none), and whether that lies under later rock, to be seen through it.
  const EvidenceRule* look_at = nullptr;
  bool look_through = false;
  // What the student reads under the marks: the verdict in words, with the modes that
  // tell the blocks apart and where to look in them.
  std::string summary;
};

Judgement judge_answer(const Order& truth, const Order& answer);
// The same with another table than the measured one (what a remeasured table would say).
Judgement judge_answer(const Order& truth, const Order& answer, const std::vector<LookAlikePair>& table);

// Water stands on the sediment exactly when sedimentation was the last process: the
// sentence that says so for the truth, when the answer's last process is another one and
// one of the two is sedimentation; "" otherwise.
std::string last_process_evidence(const Order& truth, const Order& answer);

// The pixel rule. Two drawings of one view at one size differ where a square of
// PATCH x PATCH pixels differs everywhere, each of its pixels by more than LEVELS in some
// colour channel; and they differ as a whole when such squares cover at least one pixel in
// AREA_SHARE of the drawing. Renderers disagree by about a dozen levels on stripe texels,
// and two scenes of the same look by single pixels along their edges and by specks of a few
// squares where a surface stands a hair higher; none of that reaches the share, while
// anything a student can see (a buried surface, a shifted stripe, a cone) covers it many
// times over. Measured on the look-alike orders at 320x212: the specks reach 15 pixels,
// the least visible difference (a worn surface under the sediment) 89; the share there is
// 34.
constexpr int DIFFERENCE_LEVELS = 48;
constexpr int DIFFERENCE_PATCH = 3;
constexpr int DIFFERENCE_AREA_SHARE = 2000;

// RGBA rows of width * height pixels each. difference_mask: 1 for every pixel of a
// differing square, 0 elsewhere (whether or not they reach the share).
std::vector<unsigned char> difference_mask(const unsigned char* a, const unsigned char* b, int width, int height);
bool drawings_differ(const unsigned char* a, const unsigned char* b, int width, int height);

// "S,E,F,V" as the table writes an order; false if the text is not a full order.
bool read_order(const std::string& text, Order& out);
