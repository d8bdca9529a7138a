/*
 * Plays scripts of what a host sends, and how long it then stays quiet, against one guest seated
 * over a memory link. The guest's HostSilence runs on a clock owned by the test, and Check is
 * called by hand as that clock moves. Whether the guest gave up is seen from its ended flag, from
 * the one message it shows and from its network mode, which is 2 while seated and 0 afterwards.
 */
#include "memorytable.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"

#include <QCoreApplication>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pulograd {
namespace {

// What a guest hears from its host before some time passes.
enum class Heard { Nothing, Beat, SeatKey, ChatLine };

// The bytes come first and the time passes after them, so the silence is counted from the step's
// own read.
struct Step {
    Heard heard;
    // Then this long passes on the guest's clock, its watch checking every second, or, when
    // `stoodStill`, only once at the end, as when the guest's own program did not run meanwhile.
    std::int64_t thenMs;
    bool stoodStill = false;
};

// When `ends` is set, the table must end during the last step; ending in an earlier one fails the
// test at the next step.
struct Case {
    const char* what;
    std::vector<Step> steps;
    bool ends;
};

// Shown by its words in test listings and failures.
void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.what;
}

QByteArray BytesOf(Heard heard) {
    switch (heard) {
    case Heard::Nothing:
        return {};
    case Heard::Beat:
        return AsBytes(AliveMessage).toByteArray();
    case Heard::SeatKey:
        return WriteSeatKey("0123456789abcdef0123456789abcdef");
    case Heard::ChatLine:
        return WriteChat(QStringLiteral("host"), QStringLiteral("hello"));
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

class HostSilenceTest : public ::testing::TestWithParam<Case> {};

TEST_P(HostSilenceTest, AGuestEndsTheTableOnlyWhenAHostThatBeatsFallsSilent) {
    const Case& tried = GetParam();
    testing::Seat guest(7);
    UserTable users;
    users.UserCount = 2;
    users.Users[0].SetNameText(QStringLiteral("host"));
    users.Users[1].SetNameText(QStringLiteral("guest"));
    std::int64_t clock = 0;
    HostSilence& silence = guest.session.Silence();
    // Set before the guest sits down, so that no moment is noted from any other clock.
    silence.SetClock([&clock] { return clock; });
    guest.session.SitDown(QStringLiteral("t"), QStringLiteral("guest"), users, {},
                          std::make_unique<testing::MemoryGuestLink>());
    ASSERT_EQ(guest.session.NetworkMode(), 2);
    for (const Step& step : tried.steps) {
        guest.session.GuestRead(BytesOf(step.heard));
        ASSERT_FALSE(guest.ended);
        // A guest that stood still sees one large gap between two checks in place of many small
        // ones. That gap is how the watch can tell its own pause from the host's silence.
        const std::int64_t pace = step.stoodStill ? step.thenMs : HostSilence::CheckMs;
        for (std::int64_t passed = 0; passed < step.thenMs && !guest.ended; passed += pace) {
            clock += pace;
            silence.Check();
            // Runs what is queued on Qt's event loop before the loop condition looks at `ended`
            // again.
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(guest.ended, tried.ends);
    if (tried.ends) {
        // Telling the player twice would fail here.
        ASSERT_EQ(guest.ui.messages.size(), 1u);
        EXPECT_EQ(guest.ui.messages.front(), QString::fromUtf8("Връзката с масата се разпадна!"));
        EXPECT_EQ(guest.session.NetworkMode(), 0);
    } else {
        EXPECT_TRUE(guest.ui.messages.empty());
        EXPECT_EQ(guest.session.NetworkMode(), 2);
    }
}

constexpr std::int64_t Second = 1000;

// The limit is 30 seconds: 29 after a beat the table stands, at 30 it is over. A beat or a seat
// key starts the timing, and without either even 620 seconds of silence are allowed. After a
// standstill of 60 seconds the limit counts anew from that moment, so the table still stands at 89
// seconds and is gone by 91.
INSTANTIATE_TEST_SUITE_P(
    Silences, HostSilenceTest,
    ::testing::Values(
        Case{"a host that never beats, an older one, is never timed",
             {{Heard::ChatLine, 20 * Second}, {Heard::Nothing, 600 * Second}},
             false},
        Case{"a host that beat stays just inside the limit", {{Heard::Beat, 29 * Second}}, false},
        Case{"a host that beat and fell silent for the limit is gone",
             {{Heard::Beat, 30 * Second}},
             true},
        Case{"a host that gave a seat key and never beat after it is gone",
             {{Heard::SeatKey, 30 * Second}},
             true},
        Case{"a host that beats every ten seconds stays",
             std::vector<Step>(30, Step{Heard::Beat, 10 * Second}), false},
        Case{"any byte from a host that beat counts as heard",
             {{Heard::Beat, 20 * Second},
              {Heard::ChatLine, 20 * Second},
              {Heard::ChatLine, 20 * Second},
              {Heard::ChatLine, 20 * Second}},
             false},
        Case{"a guest that stood still itself gives the host the whole limit again",
             {{Heard::Beat, 60 * Second, true}, {Heard::Nothing, 29 * Second}},
             false},
        Case{"a guest that stood still ends the table when the host stays silent after that",
             {{Heard::Beat, 60 * Second, true}, {Heard::Nothing, 31 * Second}},
             true}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // "a host that beats" reads as "AHostThatBeats".
        std::string name;
        // The names may hold letters and digits only, as GoogleTest asks, and must differ between
        // cases. The comma in "beats, an older" is dropped, and the space after it makes the next
        // letter a capital.
        bool capital = true;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            // The cast matters because isalnum is undefined for negative char values.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name +=
                    capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            }
            capital = *c == ' ';
        }
        return name;
    });

} // namespace
} // namespace pulograd
