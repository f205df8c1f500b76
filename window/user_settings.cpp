// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/user_settings.h"

#include <QSettings>
#include <algorithm>
#include <QString>

namespace window {

namespace {

constexpr char ArithmeticKey[] = "arithmetic";
constexpr char StandardValue[] = "standard";
constexpr char LegacyValue[] = "legacy";
constexpr char PrintActualSizeKey[] = "printActualSize";
constexpr char PrintBlackOnWhiteKey[] = "printBlackOnWhite";
constexpr char TrueValue[] = "true";
constexpr char FalseValue[] = "false";

}  // namespace

// A QSettings made afresh for each call, as Qt advises: it is cheap, and it reads what
// another instance of the program wrote meanwhile.
formula::Arithmetic UserSettings::arithmetic() const {
    const QSettings settings;
    // Only the exact word selects the first version's arithmetic; anything else, a list
    // included (toString() gives an empty text for it), is the standard one.
    return settings.value(QLatin1String(ArithmeticKey)).toString() == QLatin1String(LegacyValue)
               ? formula::Arithmetic::Legacy
               : formula::Arithmetic::Standard;
}

void UserSettings::setArithmetic(formula::Arithmetic arithmetic) {
    QSettings settings;
    settings.setValue(
        QLatin1String(ArithmeticKey),
        QLatin1String(arithmetic == formula::Arithmetic::Legacy ? LegacyValue : StandardValue));
}

bool UserSettings::printActualSize() const {
    const QSettings settings;
    // Only the exact word turns it on: QVariant's own toBool() would take any other text
    // but "0" and "false" for true.
    return settings.value(QLatin1String(PrintActualSizeKey)).toString() == QLatin1String(TrueValue);
}

void UserSettings::setPrintActualSize(bool actualSize) {
    QSettings settings;
    settings.setValue(QLatin1String(PrintActualSizeKey),
                      QLatin1String(actualSize ? TrueValue : FalseValue));
}

bool UserSettings::printBlackOnWhite() const {
    const QSettings settings;
    return settings.value(QLatin1String(PrintBlackOnWhiteKey)).toString() ==
           QLatin1String(TrueValue);
}

void UserSettings::setPrintBlackOnWhite(bool blackOnWhite) {
    QSettings settings;
    settings.setValue(QLatin1String(PrintBlackOnWhiteKey),
                      QLatin1String(blackOnWhite ? TrueValue : FalseValue));
}

namespace {

QString aidKey(const char* name) {
    return QStringLiteral("aids/") + QLatin1String(name);
}

}  // namespace

// Only the words "true" and "false" count; anything else reads as the fallback.
bool UserSettings::aid(const char* name, bool fallback) const {
    const QString value = QSettings().value(aidKey(name)).toString();
    if (value == QLatin1String("true")) return true;
    if (value == QLatin1String("false")) return false;
    return fallback;
}

void UserSettings::setAid(const char* name, bool shown) {
    QSettings().setValue(aidKey(name), QLatin1String(shown ? "true" : "false"));
}

int UserSettings::lineWidth() const {
    const QString value = QSettings().value(QStringLiteral("lineWidth")).toString();
    if (value == QLatin1String("2")) return 2;
    if (value == QLatin1String("3")) return 3;
    return 1;
}

void UserSettings::setLineWidth(int width) {
    QSettings().setValue(QStringLiteral("lineWidth"), QString::number(std::clamp(width, 1, 3)));
}

}  // namespace window
