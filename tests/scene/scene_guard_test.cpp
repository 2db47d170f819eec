// The scenes as they were when their recipes were last known right: the figures below were
// taken once from the builds of that code, and every change to geometry/ or scene/ must
// leave every one of them unchanged. A figure that no longer matches is a scene that a
// user would see differently; the fix is in the code, never in this table.
//
// Each scene is fingerprinted part by part, so that a failure says which part moved: the
// three drawn lists (count and every corner, colour and material in list order), the
// recorded GL calls of the cones, and the state the build leaves behind (lattice bounds,
// stripe offset, noise scale).
#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "scene/scene_builder.h"
#include "tests/support/scene_checks.h"

namespace {

// The fingerprint of one part of a scene. Table rows fill it by position as {count, hash}, so the
// order of the fields must stay as it is.
struct PartPrint {
  // The count adds nothing to the strictness of the hash but makes a failure readable: a changed
  // count means items were gained or lost, while an unchanged count with a new hash means the
  // items themselves or their order differ.
  std::int64_t count;
  std::uint64_t hash;
  // EXPECT_EQ needs this operator, and both fields must agree. The count alone is too weak: the
  // block lists of {3, 2, 4, 0} and {3, 2, 4, 1} both hold 4185 triangles, and only the hashes
  // 0x72adaa754475e094 and 0x8e28b00037c42500 tell them apart.
  bool operator==(const PartPrint& o) const { return count == o.count && hash == o.hash; }
};

// GoogleTest finds this function by argument-dependent lookup when an EXPECT_EQ on two PartPrints
// fails, so it has to stay in the namespace of PartPrint. Without it the failure would show the
// raw bytes of the struct.
void PrintTo(const PartPrint& p, std::ostream* os) {
  // The text takes 19 bytes: two for the 0x prefix, sixteen digits and the terminating null.
  char hash[24];
  // The hash is padded to sixteen digits so that it reads exactly as in the table, leading zeros
  // included, as in 0x0f8e1252d9e90934. PRIx64 gives the right conversion for a 64-bit value on
  // each platform, where a plain %lx or %llx would not fit them all.
  std::snprintf(hash, sizeof hash, "0x%016" PRIx64, p.hash);
  *os << p.count << " items, " << hash;
}

// The expected or the measured figures of one whole scene. It has no operator== on purpose of use:
// the test compares the members one at a time, so that each mismatch is reported under the name of
// its part.
struct ScenePrint {
  // Three of these four have the same type and are filled by position, both in the table and in
  // scene_print_of. Swapping two of them here would still compile, and would compare the wrong
  // lists or report them under the wrong name.
  PartPrint block, shifted, overlay, calls;
  // A bare hash is enough here, because the state is always the same eight numbers and a count
  // could not vary.
  std::uint64_t state;
};

// One line of the table: what is asked of the builder and the figures that must come out.
struct GuardRow {
  // The sequence is kept as it is passed to the builder, not as the fallback it leads to. The row
  // {4, 1, 2, 7} therefore carries the same figures as {4, 0, 0, 0}, and so checks the fallback as
  // well as the scene.
  std::array<int, 4> sequence;
  ScenePrint print;
};

// Each call starts a fresh Fingerprint, so the figure of one list does not depend on the others. A
// change confined to the overlay leaves the block and shifted figures as they were.
PartPrint print_of(const std::vector<Triangle>& list) {
  Fingerprint f;
  add_triangles(f, list);
  // The cast is required: inside braces the language rejects an implicit conversion from the
  // unsigned size to the signed count. An empty list still gets a hash, 0xa8c7f832281a39c5 in the
  // table, and not zero.
  return {static_cast<std::int64_t>(list.size()), f.value()};
}

// The same scheme for the recorded GL calls. The hash does the real work here, since the table
// knows only the counts 0 and 17: {1, 2, 3, 4} and {1, 2, 4, 0} both make 17 calls, but their
// hashes differ.
PartPrint print_of(const std::vector<GlCall>& calls) {
  Fingerprint f;
  add_calls(f, calls);
  return {static_cast<std::int64_t>(calls.size()), f.value()};
}

// Hashes the six bounds and then the two scalars. Every row of the table expects the same figure,
// 0xc38f0354ef687c9d, so whatever the sequence, a build must end with the bounds, stripe offset
// and noise scale that the empty scene ends with. A recipe that widens the bounds and does not put
// them back shows up here even if its triangles are right.
std::uint64_t state_print_of(const SceneResult& r) {
  Fingerprint f;
  // The table's figure stands for the values fed in this sequence, so keep the order, and add no
  // further value without taking the figure anew. All six must have the same type for the braced
  // list to be deduced.
  for (double bound : {r.bounds.x_min, r.bounds.x_max, r.bounds.y_min, r.bounds.y_max,
                       r.bounds.z_min, r.bounds.z_max})
    f.add(bound);
  // The casts make both scalars enter the fingerprint as doubles, like the bounds, whatever
  // arithmetic type the result stores them in.
  f.add(static_cast<double>(r.stripe_offset));
  f.add(static_cast<double>(r.noise_scale));
  return f.value();
}

// Reduces a build result to plain numbers, which keep no reference to the lists. Overloading picks
// the triangle or the call version of print_of from the type of each member, and the order of the
// arguments must match the fields of ScenePrint.
ScenePrint scene_print_of(const SceneResult& r) {
  return {print_of(r.block), print_of(r.shifted), print_of(r.overlay), print_of(r.calls),
          state_print_of(r)};
}

// The 64 well-formed sequences and the empty scene, then malformed sequences and codes that
// are no process, which build their fallbacks. Built in this order, one after the other.
const GuardRow guard_table[] = {
// clang-format off
    {{0, 0, 0, 0}, {{4000, 0xe78d7b959e5a4eb4u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 0, 0, 0}, {{6240, 0x3c450b237fb8f519u}, {0, 0xa8c7f832281a39c5u}, {1760, 0xaaf6e332d52d7053u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 2, 0, 0}, {{6240, 0xb1d78e9201118c0du}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 2, 3, 0}, {{4125, 0xab9cc8b9f6513061u}, {1049, 0x30b7b64988dc3686u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 2, 3, 4}, {{5045, 0xcb025f9a33213efcu}, {1049, 0x30b7b64988dc3686u}, {0, 0xa8c7f832281a39c5u}, {17, 0x108ec7668ed438a6u}, 0xc38f0354ef687c9du}},
    {{1, 2, 4, 0}, {{7832, 0x230063f4825965ebu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x19a09dbce27cbe7eu}, 0xc38f0354ef687c9du}},
    {{1, 2, 4, 3}, {{5511, 0x4452b15da430b96fu}, {1511, 0x767a03ee02ffc5adu}, {0, 0xa8c7f832281a39c5u}, {17, 0x7543d31780d47682u}, 0xc38f0354ef687c9du}},
    {{1, 3, 0, 0}, {{4017, 0xc6c99760cfdd1a30u}, {1099, 0x18418d1e3e4f6783u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 3, 2, 0}, {{4389, 0xfb433db8e71aa989u}, {1049, 0x30b7b64988dc3686u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 3, 2, 4}, {{5309, 0x39c3c2fc590c2742u}, {1049, 0x30b7b64988dc3686u}, {0, 0xa8c7f832281a39c5u}, {17, 0x0f253de9d61a011au}, 0xc38f0354ef687c9du}},
    {{1, 3, 4, 0}, {{5021, 0x6dc98417dc7d6e4cu}, {1099, 0x18418d1e3e4f6783u}, {0, 0xa8c7f832281a39c5u}, {17, 0xaa742c9e990d7494u}, 0xc38f0354ef687c9du}},
    {{1, 3, 4, 2}, {{5393, 0x1bbee670e9f4c3a7u}, {1049, 0x30b7b64988dc3686u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 4, 0, 0}, {{7916, 0xbd237bfc644ef75fu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x941ac2368dbc6874u}, 0xc38f0354ef687c9du}},
    {{1, 4, 2, 0}, {{7916, 0x6edb7cfd98f362d4u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 4, 2, 3}, {{5511, 0x4452b15da430b96fu}, {1595, 0x378b90ec4314a970u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 4, 3, 0}, {{5327, 0x48958eb06a2e2f61u}, {1645, 0xd39520aad0907d9cu}, {0, 0xa8c7f832281a39c5u}, {17, 0xa16372eb4016f2f4u}, 0xc38f0354ef687c9du}},
    {{1, 4, 3, 2}, {{5813, 0x6218c0c920a74ac2u}, {1595, 0x378b90ec4314a970u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 0, 0, 0}, {{4000, 0x4c50925f3cfd7120u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 1, 0, 0}, {{5440, 0xb41167422219a1a6u}, {0, 0xa8c7f832281a39c5u}, {1760, 0x8cbad8c9611726a7u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 1, 3, 0}, {{3770, 0xa89c8dc938143e04u}, {1050, 0x68395339e99377d0u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 1, 3, 4}, {{4858, 0xe0fd65bdd82ad610u}, {1050, 0x68395339e99377d0u}, {0, 0xa8c7f832281a39c5u}, {17, 0x7dac1a874ab44cf2u}, 0xc38f0354ef687c9du}},
    {{2, 1, 4, 0}, {{7116, 0x83b87d0e1b013b44u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x9dd5da162049e19cu}, 0xc38f0354ef687c9du}},
    {{2, 1, 4, 3}, {{4996, 0x2f7008908ec0b945u}, {1764, 0xa672abf6d113b376u}, {0, 0xa8c7f832281a39c5u}, {17, 0x7dac1a874ab44cf2u}, 0xc38f0354ef687c9du}},
    {{2, 3, 0, 0}, {{3175, 0x7ff2bb3d6de3a23fu}, {489, 0x398c6983cba1affcu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 3, 1, 0}, {{3175, 0x7ff2bb3d6de3a23fu}, {2377, 0xf5eae6eb3f136f0fu}, {1760, 0x3047776edc6dfc53u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 3, 1, 4}, {{4767, 0x322871af01a30511u}, {2377, 0xf5eae6eb3f136f0fu}, {0, 0xa8c7f832281a39c5u}, {17, 0xd901f3171c11a78au}, 0xc38f0354ef687c9du}},
    {{2, 3, 4, 0}, {{3927, 0xaf3d9489e1699962u}, {489, 0x398c6983cba1affcu}, {0, 0xa8c7f832281a39c5u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{2, 3, 4, 1}, {{3927, 0xaf3d9489e1699962u}, {2377, 0xf5eae6eb3f136f0fu}, {1760, 0x3047776edc6dfc53u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{2, 4, 0, 0}, {{5256, 0x0984efa0dc63ed85u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x25914b278fa2b746u}, 0xc38f0354ef687c9du}},
    {{2, 4, 1, 0}, {{6696, 0x6688fa6b5b5eb66bu}, {0, 0xa8c7f832281a39c5u}, {1760, 0x8cbad8c9611726a7u}, {17, 0x25914b278fa2b746u}, 0xc38f0354ef687c9du}},
    {{2, 4, 1, 3}, {{4996, 0x2f7008908ec0b945u}, {1388, 0x8364bddcdb604835u}, {0, 0xa8c7f832281a39c5u}, {17, 0x6989fa0ddde928d4u}, 0xc38f0354ef687c9du}},
    {{2, 4, 3, 0}, {{4401, 0xbd50b500494c4e70u}, {783, 0x62565d45ca822289u}, {0, 0xa8c7f832281a39c5u}, {17, 0x6989fa0ddde928d4u}, 0xc38f0354ef687c9du}},
    {{2, 4, 3, 1}, {{4401, 0x42aa58fef55da077u}, {2671, 0x689889590f8cc4ddu}, {1760, 0x3047776edc6dfc53u}, {17, 0x6989fa0ddde928d4u}, 0xc38f0354ef687c9du}},
    {{3, 0, 0, 0}, {{3097, 0x0f8e1252d9e90934u}, {549, 0x6f09d97e7a1e747fu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 1, 0, 0}, {{3097, 0x0f8e1252d9e90934u}, {3065, 0x790ab85638e020b8u}, {1760, 0xc24a0778bb388437u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 1, 2, 0}, {{3097, 0x0f8e1252d9e90934u}, {3073, 0x6fa0269af750885fu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 1, 2, 4}, {{4605, 0xf92f7102cb158457u}, {3073, 0x6fa0269af750885fu}, {0, 0xa8c7f832281a39c5u}, {17, 0x7737dc6873a21272u}, 0xc38f0354ef687c9du}},
    {{3, 1, 4, 0}, {{4689, 0x43dd61c44f6ab97eu}, {3065, 0x790ab85638e020b8u}, {0, 0xa8c7f832281a39c5u}, {17, 0xd901f3171c11a78au}, 0xc38f0354ef687c9du}},
    {{3, 1, 4, 2}, {{4605, 0x44c93ed9cebe777au}, {3073, 0x6fa0269af750885fu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 2, 0, 0}, {{3433, 0x225f87b23c31636fu}, {489, 0x398c6983cba1affcu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 2, 1, 0}, {{3433, 0x225f87b23c31636fu}, {2377, 0xf5eae6eb3f136f0fu}, {1760, 0x3047776edc6dfc53u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 2, 1, 4}, {{5025, 0xf91ad6b8b1ee0341u}, {2377, 0xf5eae6eb3f136f0fu}, {0, 0xa8c7f832281a39c5u}, {17, 0xd901f3171c11a78au}, 0xc38f0354ef687c9du}},
    {{3, 2, 4, 0}, {{4185, 0x72adaa754475e094u}, {489, 0x398c6983cba1affcu}, {0, 0xa8c7f832281a39c5u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{3, 2, 4, 1}, {{4185, 0x8e28b00037c42500u}, {2377, 0xf5eae6eb3f136f0fu}, {1760, 0x3047776edc6dfc53u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{3, 4, 0, 0}, {{3933, 0x17e8d1c59aa1f6b9u}, {549, 0x6f09d97e7a1e747fu}, {0, 0xa8c7f832281a39c5u}, {17, 0x5487994d328a7e62u}, 0xc38f0354ef687c9du}},
    {{3, 4, 1, 0}, {{3933, 0x17e8d1c59aa1f6b9u}, {3065, 0x790ab85638e020b8u}, {1760, 0xc24a0778bb388437u}, {17, 0x5487994d328a7e62u}, 0xc38f0354ef687c9du}},
    {{3, 4, 1, 2}, {{3933, 0x17e8d1c59aa1f6b9u}, {3073, 0x6fa0269af750885fu}, {0, 0xa8c7f832281a39c5u}, {17, 0x5487994d328a7e62u}, 0xc38f0354ef687c9du}},
    {{3, 4, 2, 0}, {{4353, 0x0e4bbec75babd95fu}, {489, 0x398c6983cba1affcu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 4, 2, 1}, {{4353, 0x0e4bbec75babd95fu}, {2377, 0xf5eae6eb3f136f0fu}, {1760, 0x3047776edc6dfc53u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 0, 0, 0}, {{5340, 0x7ccf793b5b805fb1u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x55e470dbbd5c36ccu}, 0xc38f0354ef687c9du}},
    {{4, 1, 0, 0}, {{7580, 0x5277e4dc7dbe8716u}, {0, 0xa8c7f832281a39c5u}, {1760, 0xaaf6e332d52d7053u}, {17, 0x83c24df56d450d1du}, 0xc38f0354ef687c9du}},
    {{4, 1, 2, 0}, {{7420, 0x37fc31065fb60badu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x83c24df56d450d1du}, 0xc38f0354ef687c9du}},
    {{4, 1, 2, 3}, {{5347, 0x690238380d7cd765u}, {1483, 0x757d209c261c96c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{4, 1, 3, 0}, {{5243, 0x9d0f032e350b5d9au}, {1651, 0xe8fd500b8ad7175au}, {0, 0xa8c7f832281a39c5u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{4, 1, 3, 2}, {{5645, 0x478594b7558aa91du}, {1603, 0xbc022166331986ffu}, {0, 0xa8c7f832281a39c5u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{4, 2, 0, 0}, {{5340, 0x2485556e00d18f2au}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 2, 1, 0}, {{6780, 0xd8c46fc2c4bc2b64u}, {0, 0xa8c7f832281a39c5u}, {1760, 0xaaf6e332d52d7053u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 2, 1, 3}, {{4970, 0x8f99c2a85e9b1525u}, {1472, 0xb68916e22523ca23u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 2, 3, 0}, {{4401, 0x0150aa948af729b1u}, {951, 0x16289ddce46f1586u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 2, 3, 1}, {{4401, 0x03a8c3090a1931c2u}, {2839, 0x72fb354712920774u}, {1760, 0x3047776edc6dfc53u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 3, 0, 0}, {{4323, 0x899b64d77aee961bu}, {763, 0x6fe4097a42779e11u}, {0, 0xa8c7f832281a39c5u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{4, 3, 1, 0}, {{4323, 0x899b64d77aee961bu}, {3243, 0xb61bb17ff4579160u}, {1760, 0xc24a0778bb388437u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{4, 3, 1, 2}, {{4239, 0xeb6ca11e83510ea0u}, {3251, 0x82aa501c58fbc3bau}, {0, 0xa8c7f832281a39c5u}, {17, 0x6429453d51fe76d4u}, 0xc38f0354ef687c9du}},
    {{4, 3, 2, 0}, {{4689, 0x5a58d7cc2dfc168bu}, {757, 0x13a0a4c655884322u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 3, 2, 1}, {{4689, 0x5a58d7cc2dfc168bu}, {2711, 0x6ae086b7ab23af1cu}, {1760, 0x3047776edc6dfc53u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 1, 0, 0}, {{6240, 0x3c450b237fb8f519u}, {0, 0xa8c7f832281a39c5u}, {1760, 0xaaf6e332d52d7053u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 0, 3, 0}, {{4000, 0x4c50925f3cfd7120u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 4, 4, 0}, {{3097, 0x0f8e1252d9e90934u}, {549, 0x6f09d97e7a1e747fu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 1, 2, 7}, {{5340, 0x7ccf793b5b805fb1u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x55e470dbbd5c36ccu}, 0xc38f0354ef687c9du}},
    {{1, 2, 0, 3}, {{6240, 0x3c450b237fb8f519u}, {0, 0xa8c7f832281a39c5u}, {1760, 0xaaf6e332d52d7053u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{2, 2, 2, 2}, {{4000, 0x4c50925f3cfd7120u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{3, 0, 0, 1}, {{3097, 0x0f8e1252d9e90934u}, {549, 0x6f09d97e7a1e747fu}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{4, 99, 0, 0}, {{5340, 0x7ccf793b5b805fb1u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {17, 0x55e470dbbd5c36ccu}, 0xc38f0354ef687c9du}},
    {{-1, 2, 3, 4}, {{4000, 0xe78d7b959e5a4eb4u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{5, 0, 0, 0}, {{4000, 0xe78d7b959e5a4eb4u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{99, 1, 0, 0}, {{4000, 0xe78d7b959e5a4eb4u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{1, 2, 3, -1}, {{6240, 0x3c450b237fb8f519u}, {0, 0xa8c7f832281a39c5u}, {1760, 0xaaf6e332d52d7053u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
    {{0, 1, 2, 3}, {{4000, 0xe78d7b959e5a4eb4u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, {0, 0xa8c7f832281a39c5u}, 0xc38f0354ef687c9du}},
// clang-format on
};

// Builds the rows in table order and compares each with its figures. The malformed rows at the end
// repeat figures from the start, so they also check that the builds in between left nothing
// behind: the last row, {0, 1, 2, 3}, must give the same 4000 triangles and hash as the first.
TEST(SceneGuard, EveryScenePrintsAsItDidWhenItWasRight) {
  // One harness serves the whole table. Creating it inside the loop would give each row a new
  // start and could hide state carried over from the row before.
  SceneHarness harness;
  for (const GuardRow& row : guard_table) {
    const auto& s = row.sequence;
    // The build result is a temporary that is gone after this statement, which is fine because the
    // print holds only counts and hashes.
    const ScenePrint now = scene_print_of(harness.build(s[0], s[1], s[2], s[3]));
    // All rows fail on the same source lines, so this text is what tells a reader which sequence
    // is meant.
    const std::string what = sequence_text(s);
    // These are EXPECT and not ASSERT checks, so a mismatch stops neither the other parts nor the
    // later rows, and one run shows how far a change reaches.
    EXPECT_EQ(now.block, row.print.block) << what << ": block_list";
    // In the well-formed rows this list is filled exactly when the sequence contains 3. Going from
    // {2, 3, 0, 0} to {2, 3, 1, 0} raises it from 489 to 2377 triangles while the block list keeps
    // both its count and its hash.
    EXPECT_EQ(now.shifted, row.print.shifted) << what << ": shifted_list";
    // In the well-formed rows this list holds 1760 triangles when the last process is 1, and is
    // empty otherwise: {2, 1, 0, 0} has the overlay, {2, 1, 3, 0} has none.
    EXPECT_EQ(now.overlay, row.print.overlay) << what << ": overlay_list";
    // In the well-formed rows there are calls when the sequence contains 4, unless 2 comes later
    // with no 1 between them: {4, 3, 2, 0} expects none, {4, 1, 2, 0} expects 17.
    EXPECT_EQ(now.calls, row.print.calls) << what << ": GL calls";
    // Only the combined hash is compared, so a failure here does not say which of the eight values
    // moved.
    EXPECT_EQ(now.state, row.print.state) << what << ": bounds, stripe offset, noise scale";
  }
}

}  // namespace
