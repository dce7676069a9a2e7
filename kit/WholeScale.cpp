// Qt's scaling settings made whole.
#include "kit/WholeScale.h"

#include <QGuiApplication>
#include <QList>

#include <algorithm>
#include <cmath>

namespace brinova {

namespace {

constexpr char ScaleFactorName[] = "QT_SCALE_FACTOR";
constexpr char ScreenScaleFactorsName[] = "QT_SCREEN_SCALE_FACTORS";
constexpr char RoundingPolicyName[] = "QT_SCALE_FACTOR_ROUNDING_POLICY";

// The whole factor for `text`, or 0 when Qt would not take it as a factor.
int wholeFactorOf(const QByteArray& text)
{
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    return ok && factor > 0 && std::isfinite(factor) ? wholeScale(factor) : 0;
}

void setOrUnset(const char* name, const QByteArray& value)
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

}  // namespace

int wholeScale(double factor) { return std::max(1, static_cast<int>(std::floor(factor + 0.5))); }

ScaleSettings wholeScaleSettings(const ScaleSettings& asked)
{
    ScaleSettings whole;
    if (const int factor = wholeFactorOf(asked.scaleFactor); factor > 1)
        whole.scaleFactor = QByteArray::number(factor);
    // The screens keep their places in the list ("1.5" or "DP-1=1.5"), one whose factor
    // Qt would not read being given 1, as Qt gives it.
    QList<QByteArray> entries;
    bool anyScaled = false;
    for (const QByteArray& entry : asked.screenScaleFactors.split(';')) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = entry.lastIndexOf('=');
        const int factor = std::max(1, wholeFactorOf(entry.mid(equals + 1)));
        anyScaled = anyScaled || factor > 1;
        entries.append(entry.left(equals + 1) + QByteArray::number(factor));
    }
    if (anyScaled)
        whole.screenScaleFactors = entries.join(';');
    // Asked of the environment too: Qt lets the environment's policy (PassThrough, say)
    // outrank the program's.
    whole.roundingPolicy = "Round";
    return whole;
}

namespace {

ScaleSettings environmentSettings()
{
    return {qgetenv(ScaleFactorName), qgetenv(ScreenScaleFactorsName), qgetenv(RoundingPolicyName)};
}

void setEnvironment(const ScaleSettings& settings)
{
    setOrUnset(ScaleFactorName, settings.scaleFactor);
    setOrUnset(ScreenScaleFactorsName, settings.screenScaleFactors);
    setOrUnset(RoundingPolicyName, settings.roundingPolicy);
}

}  // namespace

ScaleSettings useWholeScale()
{
    const ScaleSettings asked = environmentSettings();
    setEnvironment(wholeScaleSettings(asked));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    return asked;
}

void restoreScaleSettings(const ScaleSettings& asked) { setEnvironment(asked); }

}  // namespace brinova
