/*
 * Checks how one game message, already cut free of its ";", is turned into a GameMessage. Messages
 * made by the Write functions are read back and their fields compared, and hand-written ones probe
 * the edges. A message ends up as a known kind with its fields filled, as Broken when a known word
 * carries numbers that cannot be read, or as Dropped when the word itself is not one the reader
 * takes.
 */
#include "net/protocol/gamereader.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/windows1251.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using Kind = GameMessage::Kind;

// A written game message as the reader gets it: without its ";".
QByteArray Queued(const QByteArray& written) {
    // Takes off the last byte whatever it is, so the argument must be a single whole message and
    // not empty.
    return written.chopped(1);
}

TEST(GameReaderTest, EachWrittenMessageReadsBack) {
    const QString name = QString::fromUtf8("Мария");
    const QString text = QString::fromUtf8("Хайде, хвърляй!");
    const GameMessage chat = ReadGameMessage(Queued(WriteChat(name, text)));
    EXPECT_EQ(chat.kind, Kind::Chat);
    EXPECT_EQ(chat.Name, name);
    EXPECT_EQ(chat.Text, text);
    EXPECT_EQ(chat.Line, name + "> " + text);

    // The status of -1 is here because the sign must survive the reading.
    const struct {
        QByteArray message;
        Kind kind;
        std::int32_t value;
    } numbered[] = {
        {WriteGameStatus(4), Kind::GameStatus, 4},
        {WriteGameStatus(-1), Kind::GameStatus, -1},
        {WritePlayerStatus(0), Kind::PlayerStatus, 0},
        {WritePlayerStatus(1), Kind::PlayerStatus, 1},
        {WriteZar(5), Kind::Zar, 5},
    };
    for (const auto& [message, kind, value] : numbered) {
        const GameMessage read = ReadGameMessage(Queued(message));
        EXPECT_EQ(read.kind, kind) << message.toStdString();
        EXPECT_EQ(read.Value, value) << message.toStdString();
    }
}

TEST(GameReaderTest, ChatEdgeCases) {
    // The first "+" after "CHAT+" ends the name, and later ones belong to the text: "a+b+c" gives
    // name "a" and text "b+c". With no such "+" everything is text and the name stays empty. A
    // name of 30 bytes is cut to 20.
    const struct {
        QByteArray message;
        const char* name;
        const char* text;
        const char* line;
    } cases[] = {
        {"CHAT+ana+", "ana", "", "ana> "},
        {"CHAT+no separator", "", "no separator", "> no separator"},
        {"CHAT+", "", "", "> "},
        {"CHAT+a+b+c", "a", "b+c", "a> b+c"},
        {"CHAT++text", "", "text", "> text"},
        {"CHAT+" + QByteArray(30, 'n') + "+hi", "nnnnnnnnnnnnnnnnnnnn", "hi",
         "nnnnnnnnnnnnnnnnnnnn> hi"},
    };
    for (const auto& [message, name, text, line] : cases) {
        const GameMessage read = ReadGameMessage(message);
        EXPECT_EQ(read.kind, Kind::Chat) << message.toStdString();
        EXPECT_EQ(read.Name, QString(name)) << message.toStdString();
        EXPECT_EQ(read.Text, QString(text)) << message.toStdString();
        EXPECT_EQ(read.Line, QString(line)) << message.toStdString();
    }
}

TEST(GameReaderTest, ANumberThatCannotBeReadBreaksTheConnection) {
    // All that follows the "+" must be one number that fits 32 bits. A leading space, a trailing
    // letter or a ";" left in place breaks the message just as a missing number does.
    for (const char* message :
         {"GAMESTATUS+3;", "GAMESTATUS+", "GAMESTATUS+x", "GAMESTATUS+ 3", "PLAYERSTATUS+1;",
          "PLAYERSTATUS+one", "ZAR+", "ZAR+6a", "ZAR+99999999999", "ZAR+$6"}) {
        EXPECT_EQ(ReadGameMessage(QByteArrayView(message)).kind, Kind::Broken) << message;
    }
}

TEST(GameReaderTest, ADieOutsideOneToSixIsShownAsSent) {
    const GameMessage read = ReadGameMessage("ZAR+9");
    EXPECT_EQ(read.kind, Kind::Zar);
    // The reader checks that the value is a number, not that a die can show it, so code using
    // Value cannot count on one to six.
    EXPECT_EQ(read.Value, 9);
    EXPECT_EQ(read.Line, "Proc: 9");
}

TEST(GameReaderTest, AnythingElseIsDropped) {
    // The word is matched from the first byte, in capitals and together with its "+". So
    // "GAMESTATUS" is dropped, while "GAMESTATUS+" is known and breaks for want of a number.
    for (const char* message : {"", "chat+a+b", "GAMESTATUS", "ZAR", "USERSINFO+1+", "OK+table",
                                " ZAR+1", "Connect me+x"}) {
        EXPECT_EQ(ReadGameMessage(QByteArrayView(message)).kind, Kind::Dropped) << message;
    }
}

TEST(GameReaderTest, AMoveCarriesAColourAndAPawnOrBreaks) {
    const GameMessage move = ReadGameMessage(Queued(WriteMove(Blue, 3)));
    EXPECT_EQ(move.kind, Kind::Move);
    EXPECT_EQ(move.Value, Blue);
    EXPECT_EQ(move.Pawn, 3);
    // Both numbers must be there and readable, and nothing unexpected may follow: a stray ";" or a
    // further field of 0 breaks the message too.
    for (const QByteArray& broken :
         {QByteArray("MOVE+"), QByteArray("MOVE+4"), QByteArray("MOVE+4+"), QByteArray("MOVE++1"),
          QByteArray("MOVE+4+1;"), QByteArray("MOVE+x+1"), QByteArray("MOVE+4+1+0"),
          QByteArray("MOVE+4+1+2+3"), QByteArray("MOVE+4+x+2")}) {
        EXPECT_EQ(ReadGameMessage(broken).kind, Kind::Broken) << broken.toStdString();
    }
}

} // namespace
} // namespace pulograd
