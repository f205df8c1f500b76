// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotting/formula_history.h"

#include <QByteArray>
#include <algorithm>

#include "formula/notation.h"
#include "toolkit/error.h"
#include "toolkit/formula_display.h"
#include "toolkit/text_file.h"

namespace plotting {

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

// The lines of a text whose lines end in CR, LF or CR LF; the last line needs no line end.
std::vector<std::string> splitLines(const QByteArray& text) {
    std::vector<std::string> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.constData() + start, static_cast<size_t>(i - start));
        ++i;
        if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
        start = i;
    }
    if (start < text.size()) {
        lines.emplace_back(text.constData() + start, static_cast<size_t>(text.size() - start));
    }
    return lines;
}

}  // namespace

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
    items_ = splitLines(content);
}

void FormulaHistory::save() const {
    try {
        toolkit::TextWriter writer(historyPath(), toolkit::TextWriter::Target::OwnFile);
        for (const std::string& item : items_) {
            writer.writeBytes(item);
            writer.writeLineEnd();
        }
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
    result.failure = loadIfPresent();
    const bool readable = !result.failure;

    result.formula = normalize(editLine);
    if (std::find(items_.begin(), items_.end(), result.formula) == items_.end()) {
        items_.push_back(result.formula);
        result.added = true;
    }

    if (readable) {
        if (std::optional<QString> failure = saveUnlessRefused()) result.failure = failure;
    }
    return result;
}

// Anything at all of that name is looked at: a link, even one pointing nowhere, is refused
// rather than taken for a missing file and replaced. A refused file is said once.
std::optional<QString> FormulaHistory::loadIfPresent() {
    if (fileRefused_ || toolkit::pathKind(historyPath()) == toolkit::PathKind::Missing) {
        return std::nullopt;
    }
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
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    if (unreadable) return unreadable;
    return saveUnlessRefused();
}

}  // namespace plotting
