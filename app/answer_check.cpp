/*
 * Judges an answer from two sources: facts derived from the true order, and a table of block pairs
 * that look alike. scene_facts turns an order into booleans, the rows of RULES test those
 * booleans, and evidence_rule_in picks the first row that holds; misplaced_pairs collects such
 * rows for the pairs an answer reverses. judge_answer joins them with the per-mode results of
 * told_apart_in, settles the verdict and lets summary_of put it into words. Rule pointers handed
 * out point into the static RULES array, so nobody frees them. The pixel functions share no state
 * with the judging.
 */
#include "app/answer_check.h"

#include <sstream>

// The text of data/lookalikes.txt, compiled in by the build (lookalike_table.cpp).
extern const char* const LOOK_ALIKE_TEXT;

namespace {

constexpr ProcessCode S = PROCESS_SEDIMENTATION, E = PROCESS_EROSION, F = PROCESS_FAULTING, V = PROCESS_VOLCANO;
// These numbers index told_apart and the names in display_mode_word, and match the order of the
// three mode columns that read_table reads. Changing one means changing all of them.
constexpr int SOLID = 0, STRIPES = 1, TRANSPARENT = 2;

const char CROSS_CUTTING[] = "cross-cutting relationships";

// The rules of each ordered pair, the usual one first: what the block shows when
// `earlier` came first. Where later rock hides what the usual rule cites, another rule of
// the pair says what the block shows instead, or names the one mode that shows it.
bool always(const SceneFacts&) { return true; }
// Lookups walk the array from the top and stop at the first match, so the order of rows within a
// pair matters. For the truth E,F,S,V the first E-F row fails because the later sediment sets
// scarp_buried, and E-F-buried is cited. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer in holds. A row that leaves out its last value keeps
// only_mode at -1.
const EvidenceRule RULES[] = {
    {S, E, "The top of the sediment is rough and worn, so the sediment was laid before erosion wore it down",
     CROSS_CUTTING, SOLID, "the top of the sediment", "S-E", [](const SceneFacts& f) { return f.sediment_top_worn; }},
    {E, S, "The sediment lies flat on a rough, worn surface of the base rock, so erosion came before the sediment was laid",
     "superposition: the buried worn surface is an unconformity", TRANSPARENT, "the buried surface under the sediment",
     "E-S", [](const SceneFacts& f) { return f.worn_surface_buried; }},
    {S, F, "The fault offsets the sediment as well as the base rock, so the sediment was there before the faulting",
     CROSS_CUTTING, STRIPES, "the sediment's stripes on both sides of the fault", "S-F",
     [](const SceneFacts& f) { return f.sediment_offset; }},
    {F, S, "The sediment is not offset by the fault: it fills the dropped side and ends in one flat top, so faulting came first",
     "original horizontality", STRIPES, "the sediment over the fault", "F-S",
     [](const SceneFacts& f) { return f.scarp_buried && !f.sediment_offset; }},
    {S, V, "The dike cuts up through the sediment, so the sediment was there before the volcano",
     CROSS_CUTTING, SOLID, "the dike in the sediment", "S-V", always},
    {V, S, "The sediment covers the top of the dike, so the volcano came first",
     "superposition", TRANSPARENT, "the dike under the sediment", "V-S",
     [](const SceneFacts& f) { return f.dike_top_covered; }},
    {E, F, "The fault offsets the worn surface and its scarp is sharp, not worn, so erosion came before the faulting",
     CROSS_CUTTING, SOLID, "the step at the fault", "E-F",
     [](const SceneFacts& f) { return !f.scarp_buried && !f.scarp_worn; }},
    // Sediment laid after the faulting fills the step: the sharp face lies under it.
    {E, F, "Only Transparent shows it: under the sediment the face of the fault is sharp, not worn, so erosion came before the faulting",
     CROSS_CUTTING, TRANSPARENT, "the face of the fault under the sediment", "E-F-buried",
     [](const SceneFacts& f) { return f.scarp_buried && !f.scarp_worn; }, TRANSPARENT},
    {F, E, "The scarp of the fault is worn as rough as the rest of the top, so faulting came before erosion",
     CROSS_CUTTING, SOLID, "the face of the fault", "F-E",
     [](const SceneFacts& f) { return f.scarp_worn && !f.scarp_buried; }},
    // Sediment laid between them filled the step before erosion wore the top.
    {F, E, "The worn top runs across the fault with no step, so faulting came before erosion",
     CROSS_CUTTING, SOLID, "the top over the fault", "F-E-level",
     [](const SceneFacts& f) { return f.top_level_across_fault; }},
    // Sediment laid after them buries the worn face.
    {F, E, "Only Transparent shows it: under the sediment the face of the fault is worn as rough as the buried surface, so faulting came before erosion",
     CROSS_CUTTING, TRANSPARENT, "the worn face of the fault under the sediment", "F-E-buried",
     [](const SceneFacts& f) { return f.scarp_worn && f.scarp_buried; }, TRANSPARENT},
    {E, V, "The cones stand whole on the worn surface and the dike rises through it, so erosion came before the volcano",
     CROSS_CUTTING, SOLID, "the cones on the worn surface", "E-V",
     [](const SceneFacts& f) { return f.cones_standing && f.cones_on_worn_top; }},
    // Sediment laid between them: the cones stand on the sediment over the worn surface.
    {E, V, "The cones stand whole on the sediment, and the dike rises through it and the worn surface below, so erosion came before the volcano",
     CROSS_CUTTING, SOLID, "the cones on the sediment", "E-V-sediment",
     [](const SceneFacts& f) { return f.cones_standing && !f.cones_on_worn_top; }},
    // Sediment laid after them buries the cones whole.
    {E, V, "Only Transparent shows it: under the sediment the cones stand whole on the worn surface, so erosion came before the volcano",
     CROSS_CUTTING, TRANSPARENT, "the cones under the sediment", "E-V-buried",
     [](const SceneFacts& f) { return f.cones_buried && f.cones_on_worn_top; }, TRANSPARENT},
    {V, E, "The cones are gone and the dike's top is worn like the rock around it, so erosion came after the volcano",
     CROSS_CUTTING, SOLID, "the top of the dike", "V-E",
     [](const SceneFacts& f) { return f.cones_gone && f.dike_top_worn && !f.dike_top_covered; }},
    // Sediment laid between them keeps the cones: it buries them before erosion wears it.
    {V, E, "Only Transparent shows it: the cones lie buried under the sediment and erosion wore the sediment's top, so the volcano came before erosion",
     "superposition", TRANSPARENT, "the cones under the worn sediment", "V-E-S",
     [](const SceneFacts& f) { return f.cones_buried && f.sediment_top_worn; }, TRANSPARENT},
    // Sediment laid after them covers the worn dike.
    {V, E, "Only Transparent shows it: under the sediment no cones stand on the dike and its top is worn, so erosion came after the volcano",
     CROSS_CUTTING, TRANSPARENT, "the worn top of the dike under the sediment", "V-E-buried",
     [](const SceneFacts& f) { return f.cones_gone && f.dike_top_worn && f.dike_top_covered; }, TRANSPARENT},
    {F, V, "The dike goes straight up through the dropped block and is not offset by the fault, so faulting came first",
     CROSS_CUTTING, SOLID, "the dike beside the fault", "F-V", [](const SceneFacts& f) { return !f.dike_cut; }},
    {V, F, "The fault offsets the dike, so the volcano came first",
     CROSS_CUTTING, STRIPES, "the dike where the fault crosses it", "V-F",
     [](const SceneFacts& f) { return f.dike_cut; }},
};

// A range test: it depends on the process codes having S lowest and V highest, with E and F
// between them.
bool is_process(ProcessCode code) { return code >= S && code <= V; }

// Gives the first place that holds the code. is_full_order relies on "first" to notice duplicates,
// and scene_facts relies on -1 for a process that is absent.
int place_of(const Order& order, ProcessCode code) {
  for (int k = 0; k < 4; ++k)
    if (order[k] == code) return k;
  return -1;
}

// Reads rows of two orders and three mode words. A row whose orders do not parse is dropped
// without a message. Only the exact word "same" clears a mode, so a row ending in "same differs"
// with no third word gives told_apart {false, true, true}.
std::vector<LookAlikePair> read_table(const char* text) {
  std::vector<LookAlikePair> pairs;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Each row gets its own stream, so a row with too few words cannot take words from the next
    // one.
    std::istringstream fields(line);
    std::string a, b, modes[DISPLAY_MODES];
    fields >> a >> b >> modes[0] >> modes[1] >> modes[2];
    LookAlikePair pair{};
    if (!read_order(a, pair.a) || !read_order(b, pair.b)) continue;
    for (int m = 0; m < DISPLAY_MODES; ++m) pair.told_apart[m] = modes[m] != "same";
    pairs.push_back(pair);
  }
  return pairs;
}

// A pair is stored once, in one direction, so both directions are compared. The pointer leads into
// the caller's table and lasts as long as that table is unchanged; nullptr means the pair has no
// row, which told_apart_in takes as different in every mode.
const LookAlikePair* pair_of(const std::vector<LookAlikePair>& table, const Order& a, const Order& b) {
  for (const LookAlikePair& p : table)
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
  return nullptr;
}

// Names the modes whose flag equals wanted, so one array serves both halves of the summary. With
// {false, false, true}, wanted = false gives "Solid and Stripes" and wanted = true gives
// "Transparent". Three names come out as "Solid, Stripes and Transparent", none as an empty
// string.
std::string mode_list(const bool (&pick)[DISPLAY_MODES], bool wanted) {
  std::vector<std::string> words;
  for (int m = 0; m < DISPLAY_MODES; ++m)
    if (pick[m] == wanted) words.push_back(display_mode_word(m));
  std::string out;
  for (size_t k = 0; k < words.size(); ++k) {
    if (k > 0) out += k + 1 == words.size() ? " and " : ", ";
    out += words[k];
  }
  return out;
}

// Where to look in the modes that tell the blocks apart: the first misplaced pair seen
// best in one of them, else the first misplaced pair.
const EvidenceRule* rule_to_look_at(const Judgement& j) {
  // misplaced follows the truth's order of pairs, so among several suitable rules the one about
  // the oldest processes wins.
  for (const EvidenceRule* r : j.misplaced)
    if (j.told_apart[r->best_mode]) return r;
  return j.misplaced.empty() ? nullptr : j.misplaced.front();
}

// Reads only the Judgement, so verdict, told_apart, misplaced, look_at and look_through must be
// final before the call.
std::string summary_of(const Judgement& j) {
  switch (j.verdict) {
    case Verdict::INCOMPLETE:
      return "Put each of the four processes in one place.";
    case Verdict::RIGHT:
      return "Right: this is the order that made the block.";
    case Verdict::SAME_BLOCK:
      return "Right as well: both orders give this block. It looks the same in every display mode, "
             "so nothing on it tells the two orders apart.";
    case Verdict::SOME_MODES_TELL: {
      // The count chooses the grammar: {false, false, true} reads "only Transparent shows the
      // difference", {false, true, true} reads "Stripes and Transparent show the difference".
      int telling = 0;
      for (bool t : j.told_apart) telling += t;
      std::string text = "Your order gives a block that looks the same in " + mode_list(j.told_apart, false) + "; " +
                         (telling == 1 ? "only " : "") + mode_list(j.told_apart, true) + " " +
                         (telling == 1 ? "shows" : "show") + " the difference";
      const EvidenceRule* r = j.look_at;
      if (r != nullptr) text += std::string(j.look_through ? ": look through the rock above at " : ": look at ") + r->look;
      return text + ".";
    }
    case Verdict::WRONG:
      return j.misplaced.size() == 1 ? "One pair of processes is the wrong way round."
                                     : std::to_string(j.misplaced.size()) + " pairs of processes are the wrong way round.";
  }
  // Each enumerator returns inside the switch; this return covers a value outside them.
  return "";
}

}  // namespace

const char* display_mode_word(int mode) {
  static const char* const WORDS[DISPLAY_MODES] = {"Solid", "Stripes", "Transparent"};
  return mode >= 0 && mode < DISPLAY_MODES ? WORDS[mode] : "";
}

// Does not call holds, so it gives the pair's usual rule whatever the block looks like. For a
// particular block use evidence_rule_in.
const EvidenceRule* evidence_rule(ProcessCode earlier, ProcessCode later) {
  for (const EvidenceRule& r : RULES)
    if (r.earlier == earlier && r.later == later) return &r;
  return nullptr;
}

const std::vector<const EvidenceRule*>& all_evidence_rules() {
  static const std::vector<const EvidenceRule*> all = [] {
    std::vector<const EvidenceRule*> out;
    // The loop variable has to be a reference: the address of a copy would dangle after each
    // round.
    for (const EvidenceRule& r : RULES) out.push_back(&r);
    return out;
  }();
  return all;
}

SceneFacts scene_facts(const Order& order) {
  // An absent process gets -1, and before() is false when either side is -1. That makes partly
  // filled orders usable here, with no facts claimed about what is missing.
  const int s = place_of(order, S), e = place_of(order, E), f = place_of(order, F), v = place_of(order, V);
  // Whether both processes are there and the first came before the second.
  auto before = [](int a, int b) { return a >= 0 && b >= 0 && a < b; };
  SceneFacts out;
  // Finds the last filled place rather than reading place 3, so S followed by empty places still
  // counts as sediment laid last.
  int last = -1;
  for (int k = 0; k < 4; ++k)
    if (is_process(order[k])) last = order[k];
  out.water = last == S;
  // The guard is needed because cones_standing is worked out by elimination: without it, an order
  // with no volcano would show standing cones.
  if (v >= 0) {
    // Sediment laid over the cones before erosion keeps them; erosion after the volcano
    // wears them away otherwise.
    const bool kept_under_sediment = before(v, s) && before(s, e);
    // Gone is settled first, then buried, then standing, so exactly one of the three is true when
    // there is a volcano. For V,S,E,F the sediment protects the cones: kept_under_sediment is
    // true, so gone is false and buried is true. For V,E,S,F gone is true, and the later sediment
    // buries no cones.
    out.cones_gone = before(v, e) && !kept_under_sediment;
    out.cones_buried = !out.cones_gone && before(v, s);
    out.cones_standing = !out.cones_gone && !out.cones_buried;
    // The surface the cones stand on: worn when erosion came before the volcano with no
    // sediment laid between, or wore the sediment they stand on.
    out.cones_on_worn_top = !out.cones_gone && before(e, v) && !(before(e, s) && before(s, v));
    out.dike_cut = before(v, f);
    // Erosion that takes the cones also reaches the top of the dike, so the two facts are one.
    // dike_top_covered is independent of it: V,E,S sets both, and that combination selects
    // V-E-buried.
    out.dike_top_worn = out.cones_gone;
    out.dike_top_covered = before(v, s);
  }
  if (f >= 0) {
    out.scarp_buried = before(f, s);
    // Sediment laid between faulting and erosion fills the step before erosion reaches it.
    out.scarp_worn = before(f, e) && !(before(f, s) && before(s, e));
    // For F,S,E this is true and scarp_worn is false although scarp_buried is true, so F-E-level
    // is the only F-E row that holds.
    out.top_level_across_fault = before(f, s) && before(s, e);
  }
  out.worn_surface_buried = before(e, s);
  out.sediment_offset = before(s, f);
  out.sediment_top_worn = before(s, e);
  return out;
}

const EvidenceRule* evidence_rule_in(const Order& truth, ProcessCode earlier, ProcessCode later) {
  const int a = place_of(truth, earlier), b = place_of(truth, later);
  // The last test also turns away a pair made of the same process twice.
  if (a < 0 || b < 0 || a >= b) return nullptr;
  // The facts come from the whole order, not just the pair, because the other two processes can
  // hide or change what the pair left behind.
  const SceneFacts facts = scene_facts(truth);
  for (const EvidenceRule& r : RULES)
    if (r.earlier == earlier && r.later == later && r.holds(facts)) return &r;
  return nullptr;
}

std::string evidence_sentence(const EvidenceRule& rule) {
  return std::string(rule.shows) + " (" + rule.principle + ").";
}

std::string evidence_key(const EvidenceRule& rule) { return rule.name; }

std::vector<const EvidenceRule*> misplaced_pairs(const Order& truth, const Order& answer) {
  std::vector<const EvidenceRule*> out;
  // Visits the six pairs of the truth, older process first, and keeps those the answer reverses.
  // For truth S,E,F,V and answer E,S,V,F these are S-E and F-V, so the list has two rules.
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) {
      const int a = place_of(answer, truth[i]), b = place_of(answer, truth[j]);
      if (a < 0 || b < 0 || a < b) continue;
      // For a full truth some row holds for every ordered pair, so each reversed pair adds one
      // entry. A new condition in RULES must keep that so, or the number named in the WRONG
      // summary falls short.
      if (const EvidenceRule* r = evidence_rule_in(truth, truth[i], truth[j])) out.push_back(r);
    }
  }
  return out;
}

// Four valid codes with no repeat must be all four processes. A repeat shows because place_of
// finds the earlier copy: in S,S,F,V the code at place 1 is found at place 0.
bool is_full_order(const Order& order) {
  for (int k = 0; k < 4; ++k)
    if (!is_process(order[k]) || place_of(order, order[k]) != k) return false;
  return true;
}

const std::vector<LookAlikePair>& look_alike_table() {
  // Parsed on the first call and kept until the program ends, so references to the table and
  // pointers to its rows stay valid.
  static const std::vector<LookAlikePair> table = read_table(LOOK_ALIKE_TEXT);
  return table;
}

bool told_apart(const Order& a, const Order& b, int mode) { return told_apart_in(look_alike_table(), a, b, mode); }

bool told_apart_in(const std::vector<LookAlikePair>& table, const Order& a, const Order& b, int mode) {
  if (mode < 0 || mode >= DISPLAY_MODES || !is_full_order(a) || !is_full_order(b)) return true;
  // Must come before the lookup: an order is not listed as a pair with itself, and a missing row
  // would count as told apart.
  if (a == b) return false;
  const LookAlikePair* p = pair_of(table, a, b);
  return p == nullptr || p->told_apart[mode];
}

std::vector<Order> look_alikes(const Order& order, int mode) {
  std::vector<Order> out;
  for (const LookAlikePair& p : look_alike_table()) {
    // The mode is used directly as an index, so callers pass 0 to DISPLAY_MODES - 1.
    if (p.told_apart[mode]) continue;
    if (p.a == order) out.push_back(p.b);
    if (p.b == order) out.push_back(p.a);
  }
  return out;
}

Judgement judge_answer(const Order& truth, const Order& answer) { return judge_answer(truth, answer, look_alike_table()); }

Judgement judge_answer(const Order& truth, const Order& answer, const std::vector<LookAlikePair>& table) {
  Judgement j;
  // Filled before the check for full orders, so an incomplete answer still gets its marks place by
  // place.
  for (int k = 0; k < 4; ++k) j.place_right[k] = answer[k] == truth[k];
  if (!is_full_order(answer) || !is_full_order(truth)) {
    j.verdict = Verdict::INCOMPLETE;
  } else if (answer == truth) {
    j.verdict = Verdict::RIGHT;
    // The default is true for each mode, so an identical order has to clear them.
    for (bool& t : j.told_apart) t = false;
  } else {
    int telling = 0;
    // The assignment runs first and stores the flag; its value, 0 or 1, is then added to the
    // count.
    for (int m = 0; m < DISPLAY_MODES; ++m) telling += j.told_apart[m] = told_apart_in(table, truth, answer, m);
    j.misplaced = misplaced_pairs(truth, answer);
    j.last_process = last_process_evidence(truth, answer);
    // A non-empty sentence means exactly one of the two orders ends in sedimentation. If it is not
    // the truth, it is the answer, hence "noWater".
    j.last_process_key = j.last_process.empty() ? "" : truth[3] == S ? "waterLast" : "noWater";
    // No telling mode accepts the answer as the same block, one or two give SOME_MODES_TELL, and
    // all three give WRONG.
    j.verdict = telling == 0 ? Verdict::SAME_BLOCK : telling < DISPLAY_MODES ? Verdict::SOME_MODES_TELL : Verdict::WRONG;
    if (j.verdict == Verdict::SOME_MODES_TELL) {
      // look_through reads look_at, so this choice comes first. A rule whose best mode is already
      // Transparent needs no extra hint, since its own text names the buried place.
      j.look_at = rule_to_look_at(j);
      // Only the see-through mode tells them apart: what shows it lies under later rock.
      j.look_through = telling == 1 && j.told_apart[TRANSPARENT] && j.look_at != nullptr &&
                       j.look_at->best_mode != TRANSPARENT;
    }
  }
  j.summary = summary_of(j);
  return j;
}

std::string last_process_evidence(const Order& truth, const Order& answer) {
  // With equal last processes ruled out here, at most one of the tests below can be true. If
  // neither order ends in sedimentation, water says nothing and the result is empty.
  if (truth[3] == answer[3]) return "";
  if (truth[3] == S)
    return "Water stands on the sediment, and water stands only on sediment laid by the last process, "
           "so sedimentation came last (superposition).";
  if (answer[3] == S)
    return "No water stands on the sediment, so sedimentation was not the last process (superposition).";
  return "";
}

namespace {

// 1 where a pixel differs by more than DIFFERENCE_LEVELS in some colour channel.
std::vector<unsigned char> differing_pixels(const unsigned char* a, const unsigned char* b, size_t n) {
  std::vector<unsigned char> differs(n, 0);
  for (size_t i = 0; i < n; ++i) {
    // Only red, green and blue are compared; the fourth byte of each pixel, alpha, is left out.
    for (int c = 0; c < 3; ++c) {
      // Signed, so a change in either direction counts. The limit itself does not: 200 against 152
      // is 48 and passes as equal, 200 against 151 is 49 and differs.
      const int d = static_cast<int>(a[4 * i + c]) - static_cast<int>(b[4 * i + c]);
      if (d > DIFFERENCE_LEVELS || -d > DIFFERENCE_LEVELS) differs[i] = 1;
    }
  }
  return differs;
}

// Calls found(x, y) for the top left corner of every square of differing pixels, until it
// returns false.
template <typename Found>
void each_differing_square(const std::vector<unsigned char>& differs, int width, int height, Found found) {
  // run[x]: how many pixels up from this row, this one included, differ in column x.
  std::vector<int> run(width, 0);
  for (int y = 0; y < height; ++y) {
    // Starts again on each row, so a square cannot wrap from the right edge to the left. run is
    // carried from row to row instead.
    int across = 0;
    for (int x = 0; x < width; ++x) {
      run[x] = differs[static_cast<size_t>(y) * width + x] ? run[x] + 1 : 0;
      // Counts neighbouring columns whose runs are tall enough. Once three stand side by side, the
      // 3 x 3 square ending at (x, y) differs throughout; at x = 4, y = 2 its corner is (2, 0).
      // Reaching both counts needs x and y of at least 2, so corners are never negative.
      // Overlapping squares are each reported: a patch 4 wide and 3 high gives two.
      across = run[x] >= DIFFERENCE_PATCH ? across + 1 : 0;
      if (across >= DIFFERENCE_PATCH &&
          !found(x - DIFFERENCE_PATCH + 1, y - DIFFERENCE_PATCH + 1))
        return;
    }
  }
}

}  // namespace

std::vector<unsigned char> difference_mask(const unsigned char* a, const unsigned char* b, int width, int height) {
  const std::vector<unsigned char> differs = differing_pixels(a, b, static_cast<size_t>(width) * height);
  std::vector<unsigned char> mask(differs.size(), 0);
  // Squares may overlap, but writing 1 again changes nothing, so a pixel counts once in the area.
  // Returning true keeps the scan going to the end.
  each_differing_square(differs, width, height, [&](int x0, int y0) {
    for (int y = y0; y < y0 + DIFFERENCE_PATCH; ++y)
      for (int x = x0; x < x0 + DIFFERENCE_PATCH; ++x) mask[static_cast<size_t>(y) * width + x] = 1;
    return true;
  });
  return mask;
}

bool drawings_differ(const unsigned char* a, const unsigned char* b, int width, int height) {
  size_t covered = 0;
  for (unsigned char m : difference_mask(a, b, width, height)) covered += m;
  // Multiplying instead of dividing avoids rounding the share. At 320x212 there are 67840 pixels:
  // 33 covered give 66000 and fall short, 34 give 68000 and reach it.
  return covered * DIFFERENCE_AREA_SHARE >= static_cast<size_t>(width) * height;
}

bool read_order(const std::string& text, Order& out) {
  // Four letters and three commas make seven characters, with letters at even positions and commas
  // at odd ones. Spaces are therefore refused.
  if (text.size() != 7) return false;
  Order order{};
  for (int k = 0; k < 4; ++k) {
    if (k > 0 && text[2 * k - 1] != ',') return false;
    // An unknown letter leaves this value in place, and is_full_order then rejects the order, as
    // it does a repeated letter such as in "S,E,S,V".
    order[k] = PROCESS_NONE;
    for (const ProcessName& p : PROCESS_NAMES)
      if (p.initial == text[2 * k]) order[k] = p.code;
  }
  if (!is_full_order(order)) return false;
  // Written only on success, so a failed read leaves the caller's order as it was.
  out = order;
  return true;
}
