#include "app/gamefiles.h"

#include "app/keptdicefile.h"
#include "app/savefailure.h"
#include "saves/snapshotfiles.h"
#include "saves/wholefilewrite.h"

#include <unistd.h>

namespace pulograd {

namespace {

// An interrupted write is older than this; a younger file may be another copy's write under way.
constexpr std::int64_t LeftoverAgeSeconds = 60;

} // namespace

GameFiles::GameFiles(Game& game, GameWindow& window, std::string autosaveDirectory,
                     std::string oldAutosaveDirectory)
    : ownedByPlayer([](std::uint32_t owner) { return owner == ::geteuid(); }), game_(game),
      window_(window), autosaveDirectory_(EnsureTrailingBackslash(std::move(autosaveDirectory))),
      autosavePath_(autosaveDirectory_ + AutosaveFileName),
      oldAutosavePath_(oldAutosaveDirectory.empty()
                           ? std::string()
                           : EnsureTrailingBackslash(std::move(oldAutosaveDirectory)) +
                                 AutosaveFileName) {}

void GameFiles::miSaveClick() {
    // A new game or a load brings the command back to a finished game.
    if (!game_.SaveApplies() || !chooseSaveFile) {
        return;
    }
    const std::string path = chooseSaveFile();
    if (path.empty()) {
        return;
    }
    // The player's own choice of file: a link to it is followed, as any editor would.
    const WholeFileWrite outcome =
        WriteWholeFile(path, game_.CurrentSnapshot.bytes, LinkUse::Follow, FileAccess::AsBefore);
    if (outcome != WholeFileWrite::Written && reportSaveFailure) {
        reportSaveFailure(SaveFailureMessage(path, FileErrorOf(outcome)));
    }
}

void GameFiles::miLoadClick() {
    if (!game_.LoadApplies() || !chooseLoadFile) {
        return;
    }
    const std::string path = chooseLoadFile();
    if (path.empty()) {
        return;
    }
    GameSnapshot record;
    if (!ReadSnapshotFile(path, record, true) || !IsValidSnapshot(record)) {
        window_.ShowMessage(UnreadableFileMessage);
        return;
    }
    game_.Load(record);
}

void GameFiles::miUndoClick() {
    if (game_.UndoApplies()) {
        game_.Undo();
    }
}

void GameFiles::WriteAutosave() {
    // A finished game is not taken up again at the next start, nor is a game kept before it.
    if (game_.GameOver) {
        DeleteAutosave();
        return;
    }
    if (game_.ColourToMove == NoColour || game_.CurrentSnapshot.Empty() ||
        !MakePrivateDirectory(autosaveDirectory_)) {
        return;
    }
    RemoveWriteLeftovers(autosavePath_, LeftoverAgeSeconds);
    if (WriteSnapshotFileAtomically(autosavePath_, game_.CurrentSnapshot)) {
        WriteKeptDice(KeptDiceFileFor(autosavePath_), game_.Dice.Kept());
    }
}

void GameFiles::RestoreAutosave() {
    GameSnapshot record;
    // Only a regular file is read, and only it is deleted; a link or anything else planted
    // under the name is left alone and the game starts afresh.
    const bool read = ReadSnapshotFile(autosavePath_, record, false);
    DeleteRegularFile(autosavePath_);
    // A die that is missing, damaged or does not give its own throws leaves the game a new one.
    const std::string dicePath = KeptDiceFileFor(autosavePath_);
    const std::optional<KeptDice> dice = ReadKeptDice(dicePath, game_.Dice.Keys());
    DeleteRegularFile(dicePath);
    GameSnapshot old;
    const bool oldRead = TakeUpOldAutosave(old);
    const bool useOld = !(read && IsValidSnapshot(record));
    if (useOld && !(oldRead && IsValidSnapshot(old))) {
        return;
    }
    if (keptGameResuming) {
        keptGameResuming();
    }
    // An older version kept no die beside its game.
    game_.Load(useOld ? old : record, !useOld && dice ? &*dice : nullptr);
}

bool GameFiles::TakeUpOldAutosave(GameSnapshot& record) {
    if (oldAutosavePath_.empty()) {
        return false;
    }
    // The old folder is shared by every user of the machine: a file under the name that another
    // user owns is neither read nor touched.
    std::uint32_t owner = 0;
    if (!ReadSnapshotFile(oldAutosavePath_, record, false, &owner) || !ownedByPlayer ||
        !ownedByPlayer(owner)) {
        return false;
    }
    DeleteRegularFile(oldAutosavePath_);
    return true;
}

void GameFiles::DeleteAutosave() {
    DeleteRegularFile(autosavePath_);
    DeleteRegularFile(KeptDiceFileFor(autosavePath_));
    GameSnapshot old;
    TakeUpOldAutosave(old);
}

} // namespace pulograd
