/*
 * Writes and reads the four messages about the die. The writers hand their word and hex fields to
 * Message, which adds the prefix and the closing mark. ReadDiceMessage goes the other way on a
 * message already without that mark: it splits the text with Fields, checks the number of fields,
 * then decodes the hex, and gives nothing as soon as one step fails.
 */
#include "net/protocol/dicemessages.h"

#include "net/protocol/tablemessages.h"

namespace pulograd {

namespace {

constexpr std::string_view CommitWord = "COMMIT";
constexpr std::string_view PartWord = "PART";
constexpr std::string_view MixWord = "MIX";
constexpr std::string_view SeedWord = "SEED";

// 64 lower-case hex digits, as the table writes them.
std::optional<DieSeed> ReadHex(QByteArrayView field) {
    // Looks at the characters only and refuses capitals; what passes, of whatever length, goes on
    // to SeedFromHex.
    for (const char digit : field) {
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) {
            return std::nullopt;
        }
    }
    return SeedFromHex(std::string_view(field.data(), static_cast<std::size_t>(field.size())));
}

// The fields are views into the text, so its bytes must outlive them.
std::vector<QByteArrayView> Fields(QByteArrayView text) {
    std::vector<QByteArrayView> fields;
    qsizetype start = 0;
    // Runs one step past the last character so that the end closes the last field. "A++B" gives
    // three fields, the middle one empty, and an empty text gives one empty field, which is why
    // front() is always valid in ReadDiceMessage.
    for (qsizetype index = 0; index <= text.size(); ++index) {
        if (index == text.size() || text[index] == FieldSeparator) {
            fields.push_back(text.sliced(start, index - start));
            start = index + 1;
        }
    }
    return fields;
}

QByteArray Message(std::string_view word, const std::vector<std::string>& fields) {
    QByteArray message = QByteArray(DicePrefix.data(), DicePrefix.size());
    message += QByteArray(word.data(), static_cast<qsizetype>(word.size()));
    for (const std::string& field : fields) {
        message += FieldSeparator;
        message += QByteArray::fromStdString(field);
    }
    message += MessageEnd;
    return message;
}

} // namespace

bool IsDiceMessage(QByteArrayView message) {
    return message.startsWith(AsBytes(DicePrefix));
}

std::optional<DiceMessage> ReadDiceMessage(QByteArrayView message) {
    if (!IsDiceMessage(message)) {
        return std::nullopt;
    }
    const std::vector<QByteArrayView> fields = Fields(message.sliced(DicePrefix.size()));
    DiceMessage read;
    const QByteArrayView word = fields.front();
    if (word == AsBytes(MixWord)) {
        if (fields.size() < 2) {
            return std::nullopt;
        }
        const std::optional<std::int32_t> count = ReadDecimal(fields[1]);
        // The count is bounded before the cast, so a negative one never turns into a huge size. It
        // must also agree with the fields present: "MIX+2+C1+C2" has 4, the word and the count
        // being the other two, and "MIX+0" has 2 and leaves the parts empty.
        if (!count || *count < 0 || *count > MaxUsers - 1 ||
            fields.size() != static_cast<std::size_t>(*count) + 2) {
            return std::nullopt;
        }
        read.kind = DiceMessage::Kind::Mix;
        for (std::size_t index = 2; index < fields.size(); ++index) {
            const std::optional<DieSeed> part = ReadHex(fields[index]);
            if (!part) {
                return std::nullopt;
            }
            read.parts.push_back(*part);
        }
        return read;
    }
    // The other three kinds are exactly a word and one value.
    if (fields.size() != 2) {
        return std::nullopt;
    }
    if (word == AsBytes(CommitWord)) {
        read.kind = DiceMessage::Kind::Commit;
    } else if (word == AsBytes(PartWord)) {
        read.kind = DiceMessage::Kind::Part;
    } else if (word == AsBytes(SeedWord)) {
        read.kind = DiceMessage::Kind::Seed;
    } else {
        return std::nullopt;
    }
    const std::optional<DieSeed> bytes = ReadHex(fields[1]);
    if (!bytes) {
        return std::nullopt;
    }
    read.bytes = *bytes;
    return read;
}

QByteArray WriteDiceCommit(const DieSeed& fingerprint) {
    return Message(CommitWord, {HexOf(fingerprint)});
}

QByteArray WriteDicePart(const DieSeed& contribution) {
    return Message(PartWord, {HexOf(contribution)});
}

// The count is written as it comes, while ReadDiceMessage refuses more than MaxUsers - 1, so the
// caller has to keep within that.
QByteArray WriteDiceMix(const std::vector<DieSeed>& parts) {
    std::vector<std::string> fields{std::to_string(parts.size())};
    for (const DieSeed& part : parts) {
        fields.push_back(HexOf(part));
    }
    return Message(MixWord, fields);
}

QByteArray WriteDiceSeed(const DieSeed& secret) {
    return Message(SeedWord, {HexOf(secret)});
}

} // namespace pulograd
