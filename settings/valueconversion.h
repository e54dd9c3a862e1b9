#pragma once

#include "settings/runtimeerror.h"

#include <QDate>
#include <QString>
#include <QVariant>

// A settings value (text) converted into a typed receiver by the ordinary conversion rules of
// the old desktop: numbers read by the Japanese rules and rounded half to even when the
// receiver is whole, a number out of the receiver's range is an overflow, text that is not a
// number, date or truth value is a type mismatch. The receiver is written only when the
// conversion succeeds.
namespace ValueConversion {

struct Result
{
    enum class Outcome
    {
        Delivered,
        Unsupported,
        Failed
    };
    Outcome outcome = Outcome::Unsupported;
    RuntimeError error; // when Failed

    static Result delivered() { return {Outcome::Delivered, {}}; }
    static Result unsupported() { return {Outcome::Unsupported, {}}; }
    static Result failed(RuntimeError error) { return {Outcome::Failed, std::move(error)}; }
};

// A receiver of any other type takes nothing.
template <typename T> Result into(const QString&, T&)
{
    return Result::unsupported();
}

Result into(const QString& text, QString& receiver);
Result into(const QString& text, qint16& receiver);
Result into(const QString& text, qint32& receiver);
Result into(const QString& text, quint8& receiver);
Result into(const QString& text, float& receiver);
Result into(const QString& text, double& receiver);
Result into(const QString& text, bool& receiver);
Result into(const QString& text, QDate& receiver);
// Converted to the type of the value the variant holds; a variant that holds no value yet, or a
// value of another type, takes nothing.
Result into(const QString& text, QVariant& receiver);

} // namespace ValueConversion
