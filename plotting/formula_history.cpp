// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/formula_history.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "formula/checker.h"
#include "formula/notation.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"
#include "toolkit/text_file.h"

namespace plotting {

// Between the two changes the items of this one's span are [at, at + inserted), those of the
// next one's [next.at, next.at + next.removed); outside the smallest span that holds both, the
// items before the first change and after the second are the same ones, only shifted.
ItemsChange ItemsChange::then(const ItemsChange& next) const {
    if (none()) return next;
    if (next.none()) return *this;
    const std::size_t low = std::min(at, next.at);
    const std::size_t high = std::max(at + inserted, next.at + next.removed);
    return {low, high - low - inserted + removed, high - low - next.removed + next.inserted};
}

namespace {

QString historyPath() {
    return QString::fromLatin1(FormulaHistory::kFileName);
}

// "The file could not be opened/written: " and why (no such file or folder, a folder in
// the way, no space, no permission), with the file's name isolated in the Arabic text.
QString cannotOpen(const QString& why) {
    return QStringLiteral("تعذر فتح الملف %1: %2").arg(toolkit::isolatedPath(historyPath()), why);
}

QString cannotCreate(const QString& why) {
    return QStringLiteral("تعذر كتابة الملف %1: %2").arg(toolkit::isolatedPath(historyPath()), why);
}

// The lines of a text whose lines end in CR, LF or CR LF, one after another; the last line
// needs no line end.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        std::size_t end = at_;
        while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (end < text_.size() && text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') {
            ++at_;
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The lines of a history file that can hold a formula, one after another; each longer line
// met on the way is set aside with the number of formula lines before it. A line set aside at
// the same place by the last reading is taken over rather than copied again.
class FormulaLines {
public:
    using SetAside = FormulaHistory::SetAside;

    FormulaLines(std::string_view text, std::vector<SetAside>& earlier)
        : lines_(text), earlier_(earlier) {}

    bool next(std::string_view& line) {
        while (lines_.next(line)) {
            if (FormulaHistory::fitsFormula(line)) {
                ++count_;
                return true;
            }
            const std::size_t index = aside_.size();
            if (index < earlier_.size() && earlier_[index].before == count_ &&
                earlier_[index].line == line) {
                aside_.push_back(std::move(earlier_[index]));
            } else {
                aside_.push_back({count_, std::string(line)});
            }
        }
        return false;
    }

    // Once every line has been read: the lines set aside.
    std::vector<SetAside> takeSetAside() { return std::move(aside_); }

private:
    Lines lines_;
    std::vector<SetAside>& earlier_;
    std::vector<SetAside> aside_;
    std::size_t count_ = 0;
};

}  // namespace

bool FormulaHistory::fitsFormula(std::string_view line) {
    if (!line.empty() && line.back() == formula::ch::Tatweel) line.remove_suffix(1);
    return line.size() <= formula::kMaxFormulaLength;
}

std::string FormulaHistory::normalize(std::string_view editLine) {
    std::string text(editLine);
    // Deleting the first space of every pair leaves one space of each run.
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    if (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty() && text.front() == ' ') text.erase(text.begin());
    formula::AppendTatweel(text);
    return text;
}

bool FormulaHistory::fileExists() {
    return toolkit::pathKind(historyPath()) == toolkit::PathKind::RegularFile;
}

void FormulaHistory::load() {
    QByteArray content;
    try {
        content = toolkit::readOwnFile(historyPath(), kByteLimit);
    } catch (const toolkit::FileRefused&) {
        throw;
    } catch (const toolkit::ToolkitError& error) {
        throw toolkit::ToolkitError(cannotOpen(error.text()));
    }
    const std::string_view text(content.constData(), static_cast<std::size_t>(content.size()));
    changed(takeLines(text));
}

// The file is read before every draw and usually holds the items exactly: they are compared
// line by line where they lie, and nothing is copied. Otherwise the items before the first
// line that differs and after the last one stay, and the lines between take the place of the
// items between.
ItemsChange FormulaHistory::takeLines(std::string_view text) {
    FormulaLines lines(text, setAside_);
    std::string_view line;
    bool more = lines.next(line);
    std::size_t same = 0;
    while (more && same < items_.size() && items_[same] == line) {
        ++same;
        more = lines.next(line);
    }

    std::vector<std::string> rest;
    if (more) {
        // One item a line end, and one for a last line without it (lines that end in CR alone
        // make the list grow as it goes).
        const std::string_view unread =
            text.substr(static_cast<std::size_t>(line.data() - text.data()));
        rest.reserve(static_cast<std::size_t>(std::count(unread.begin(), unread.end(), '\n')) + 1);
        for (; more; more = lines.next(line)) rest.emplace_back(line);
    }
    setAside_ = lines.takeSetAside();
    if (rest.empty() && same == items_.size()) return {};

    if (items_.empty()) {
        items_ = std::move(rest);
        return {0, 0, items_.size()};
    }
    const std::size_t after = items_.size() - same;
    std::size_t kept = 0;
    while (kept < after && kept < rest.size() &&
           items_[items_.size() - 1 - kept] == rest[rest.size() - 1 - kept]) {
        ++kept;
    }
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(same);
    const auto restEnd = rest.end() - static_cast<std::ptrdiff_t>(kept);
    items_.insert(items_.erase(at, items_.end() - static_cast<std::ptrdiff_t>(kept)),
                  std::make_move_iterator(rest.begin()), std::make_move_iterator(restEnd));
    return {same, after - kept, rest.size() - kept};
}

void FormulaHistory::save() const {
    // The lines go out in pieces of about this size: few writes, and no copy of the whole
    // history in memory.
    constexpr std::size_t kPiece = 64 * 1024;
    try {
        toolkit::TextWriter writer(historyPath(), toolkit::TextWriter::Target::OwnFile);
        std::string piece;
        piece.reserve(kPiece);
        const auto writeLine = [&](std::string_view line) {
            if (line.size() >= kPiece) {
                // A long line set aside goes out as it is, not through a copy.
                if (!piece.empty()) writer.writeBytes(piece);
                piece.clear();
                writer.writeBytes(line);
            } else {
                piece += line;
            }
            piece += "\r\n";
            if (piece.size() >= kPiece) {
                writer.writeBytes(piece);
                piece.clear();
            }
        };
        // The lines set aside go back before the item they stood before, the last ones after
        // every item.
        auto aside = setAside_.begin();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            for (; aside != setAside_.end() && aside->before <= i; ++aside) writeLine(aside->line);
            writeLine(items_[i]);
        }
        for (; aside != setAside_.end(); ++aside) writeLine(aside->line);
        if (!piece.empty()) writer.writeBytes(piece);
        writer.close();
    } catch (const toolkit::FileRefused&) {
        throw;
    } catch (const toolkit::ToolkitError& error) {
        throw toolkit::ToolkitError(cannotCreate(error.text()));
    }
}

FormulaHistory::MergeResult FormulaHistory::merge(std::string_view editLine) {
    MergeResult result;
    // A file that could not be read is not written either, so that the formulas it holds are
    // not overwritten by the shorter list in memory.
    bool found = false;
    result.failure = loadIfPresent(found);
    const bool readable = !result.failure;

    result.formula = normalize(editLine);
    if (std::find(items_.begin(), items_.end(), result.formula) == items_.end()) {
        // A long history grows by one formula at a time: room for an eighth more when it is
        // full, not for as many again.
        if (items_.size() == items_.capacity()) {
            items_.reserve(items_.size() + items_.size() / 8 + 16);
        }
        items_.push_back(result.formula);
        changed({items_.size() - 1, 0, 1});
        result.added = true;
    }

    // The file just read holds the items unless one was added.
    if (readable && (result.added || !found)) {
        if (std::optional<QString> failure = saveUnlessRefused()) result.failure = failure;
    }
    return result;
}

// Anything at all of that name is looked at: a link, even one pointing nowhere, is refused
// rather than taken for a missing file and replaced. A refused file is said once.
std::optional<QString> FormulaHistory::loadIfPresent() {
    bool found = false;
    return loadIfPresent(found);
}

std::optional<QString> FormulaHistory::loadIfPresent(bool& found) {
    found = !fileRefused_ && toolkit::pathKind(historyPath()) != toolkit::PathKind::Missing;
    if (!found) return std::nullopt;
    try {
        load();
    } catch (const toolkit::FileRefused& refused) {
        fileRefused_ = true;
        return refused.text();
    } catch (const toolkit::ToolkitError& error) {
        return error.text();
    }
    return std::nullopt;
}

std::optional<QString> FormulaHistory::saveUnlessRefused() {
    if (fileRefused_) return std::nullopt;
    try {
        save();
    } catch (const toolkit::FileRefused& refused) {
        fileRefused_ = true;
        return refused.text();
    } catch (const toolkit::ToolkitError& error) {
        return error.text();
    }
    return std::nullopt;
}

std::optional<QString> FormulaHistory::remove(std::string_view item) {
    const std::optional<QString> unreadable = loadIfPresent();
    // Every item equal to it goes; those between the first and the last of them move up.
    const auto first = std::find(items_.begin(), items_.end(), item);
    if (first != items_.end()) {
        const std::size_t from = static_cast<std::size_t>(first - items_.begin());
        const std::size_t span = static_cast<std::size_t>(
            std::find(items_.rbegin(), items_.rend(), item).base() - first);
        // A line set aside stays before the items it stood before: as many fewer as went.
        std::size_t gone = 0;
        std::size_t i = 0;
        for (SetAside& aside : setAside_) {
            for (; i < aside.before; ++i) {
                if (items_[i] == item) ++gone;
            }
            aside.before -= gone;
        }
        const std::size_t before = items_.size();
        items_.erase(std::remove(first, items_.end(), item), items_.end());
        changed({from, span, span - (before - items_.size())});
    }
    if (unreadable) return unreadable;
    return saveUnlessRefused();
}

}  // namespace plotting
