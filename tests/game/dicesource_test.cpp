#include "dice/qtdiekeys.h"
#include "game/dicesource.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace pulograd {
namespace {

DieSeed SeedOf(std::string_view hex) {
    const std::optional<DieSeed> seed = SeedFromHex(hex);
    EXPECT_TRUE(seed) << hex;
    return seed.value_or(DieSeed{});
}

TEST(DiceSourceTest, FacesAndFingerprintsOfFixedSeedsMatchATableWorkedOutElsewhere) {
    // Worked out with Python's hmac and hashlib, independently of this program:
    //   hashlib.sha256(seed).hexdigest()
    //   d = hmac.new(seed, k.to_bytes(8, "big"), hashlib.sha256).digest()
    //   1 + next(b for b in d if b < 252) % 6
    // and the first face also with openssl: printf '\0\0\0\0\0\0\0\1' |
    //   openssl dgst -sha256 -mac HMAC -macopt hexkey:000102...1f  (c432..., 0xc4 = 196, face 5)
    struct Case {
        std::string_view seed;
        std::string_view fingerprint;
        std::vector<std::pair<std::uint64_t, std::int32_t>> faces;
    };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd",
         {{1, 5},  {2, 4},  {3, 1},  {4, 3},  {5, 6},  {6, 2},  {7, 6},  {8, 5},
          {9, 5},  {10, 1}, {11, 1}, {12, 2}, {13, 1}, {14, 2}, {15, 4}, {16, 2},
          {17, 5}, {18, 1}, {19, 5}, {20, 2}, {21, 2}, {22, 6}, {23, 1}, {24, 5}}},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
         "af9613760f72635fbdb44a5a0a63c39f12af30f950a6ee5c971be188e89c4051",
         {{1, 4}, {2, 4}, {3, 2}, {1000, 1}, {1ULL << 40, 3}}},
    };
    const QtDieKeys keys;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.seed);
        const DieSeed seed = SeedOf(test.seed);
        EXPECT_EQ(FingerprintOf(keys, seed), test.fingerprint);
        for (const auto& [k, face] : test.faces) {
            EXPECT_EQ(FaceOf(keys, seed, k), face) << "throw " << k;
        }
    }
}

TEST(DiceSourceTest, OnlyExactlySixtyFourHexDigitsReadAsASeed) {
    const std::string good(64, 'a');
    EXPECT_TRUE(SeedFromHex(good));
    EXPECT_EQ(HexOf(SeedOf(good)), good);
    for (const std::string& bad : {std::string(63, 'a'), std::string(65, 'a'), std::string{},
                                   std::string(63, 'a') + "g", std::string(63, 'a') + " "}) {
        EXPECT_FALSE(SeedFromHex(bad)) << bad;
    }
}

// Hashes that answer with bytes of 252 and more until the message is long enough, so that the
// appended bytes are seen at work.
class HighBytesUntil : public QtDieKeys {
  public:
    explicit HighBytesUntil(std::size_t rounds) : rounds_(rounds) {}
    mutable std::vector<std::vector<std::uint8_t>> messages;

    Sha256Digest HmacSha256(std::span<const std::uint8_t>,
                            std::span<const std::uint8_t> message) const override {
        messages.emplace_back(message.begin(), message.end());
        Sha256Digest digest;
        digest.fill(0xFC + static_cast<std::uint8_t>(messages.size() % 4));
        if (messages.size() > rounds_) {
            digest[31] = 10;
        }
        return digest;
    }

  private:
    std::size_t rounds_;
};

TEST(DiceSourceTest, ARoundWithoutAByteBelow252HashesTheThrowAgainWithOneThenTwoAppended) {
    const HighBytesUntil keys(2);
    EXPECT_EQ(FaceOf(keys, DieSeed{}, 0x0102030405060708ULL), 1 + 10 % 6);
    const std::vector<std::uint8_t> k{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint8_t> withOne = k;
    withOne.push_back(1);
    std::vector<std::uint8_t> withTwo = k;
    withTwo.push_back(2);
    EXPECT_EQ(keys.messages, (std::vector<std::vector<std::uint8_t>>{k, withOne, withTwo}));
}

TEST(DiceSourceTest, TheCheckFindsTheFirstThrowThatDoesNotFollowAndAForeignSeed) {
    QtDieKeys keys(4);
    DiceSource dice;
    dice.SetKeys(keys);
    dice.StartGame();
    for (std::int32_t index = 0; index < 40; ++index) {
        dice.NextFace(index % 4 + 1);
    }
    const std::vector<DieThrow> honest = dice.Throws();
    const DieSeed seed = dice.Secret();
    EXPECT_TRUE(CheckThrows(keys, dice.Fingerprint(), seed, honest).Honest());
    for (const std::size_t changed : {0u, 17u, 39u}) {
        SCOPED_TRACE(changed);
        std::vector<DieThrow> throws = honest;
        throws[changed].face = throws[changed].face % 6 + 1;
        const DiceCheck check = CheckThrows(keys, dice.Fingerprint(), seed, throws);
        EXPECT_TRUE(check.seedMatches);
        EXPECT_EQ(check.firstWrong, changed + 1);
        EXPECT_FALSE(check.Honest());
    }
    DieSeed other = seed;
    other[5] ^= 1;
    EXPECT_FALSE(CheckThrows(keys, dice.Fingerprint(), other, honest).seedMatches);
}

TEST(DiceSourceTest, OneCountRunsOverEveryColourAndAResumedGameGoesOnWithIt) {
    QtDieKeys keys(8);
    DiceSource dice;
    dice.SetKeys(keys);
    dice.StartGame();
    EXPECT_EQ(dice.RevealedSeed(), "");
    const std::int32_t first = dice.NextFace(Red);
    const std::int32_t second = dice.NextFace(Blue);
    EXPECT_EQ(first, FaceOf(keys, dice.Secret(), 1));
    EXPECT_EQ(second, FaceOf(keys, dice.Secret(), 2));
    EXPECT_EQ(dice.Throws(), (std::vector<DieThrow>{{Red, first}, {Blue, second}}));

    DiceSource resumed;
    resumed.SetKeys(keys);
    resumed.Resume(dice.Secret(), dice.Throws(), false);
    EXPECT_EQ(resumed.Fingerprint(), dice.Fingerprint());
    EXPECT_EQ(resumed.NextFace(Green), FaceOf(keys, dice.Secret(), 3));
    resumed.Reveal();
    EXPECT_EQ(resumed.RevealedSeed(), HexOf(dice.Secret()));

    // A new game has a new secret.
    const std::string before = dice.Fingerprint();
    dice.StartGame();
    EXPECT_NE(dice.Fingerprint(), before);
    EXPECT_TRUE(dice.Throws().empty());
}

TEST(DiceSourceTest, SixMillionThrowsGiveEveryFaceWithinItsBand) {
    // Each face's count is binomial with n = 6,000,000 and p = 1/6: a mean of 1,000,000 and a
    // standard deviation of 913. Five of those either side leaves a fair die no room to fail
    // (odds below one in three million) and a die biased by a tenth of a percent none to pass.
    const QtDieKeys keys;
    constexpr std::uint64_t Throws = 6000000;
    std::array<std::int64_t, 7> counts{};
    const DieSeed seed = keys.DerivedSeed(2027, 0);
    for (std::uint64_t k = 1; k <= Throws; ++k) {
        ++counts[static_cast<std::size_t>(FaceOf(keys, seed, k))];
    }
    const double deviation = std::sqrt(Throws * (1.0 / 6) * (5.0 / 6));
    for (std::size_t face = 1; face <= 6; ++face) {
        EXPECT_NEAR(static_cast<double>(counts[face]), Throws / 6.0, 5 * deviation)
            << "face " << face;
    }
    EXPECT_EQ(counts[0], 0);
}

} // namespace
} // namespace pulograd
