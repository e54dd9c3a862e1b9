#pragma once

#include <QString>

#include <optional>
#include <utility>

// Why an operation of the core did not do what it was asked, in words the window can show.
struct Failure
{
    QString message;
};

// The outcome of an operation of the core: its value, or the failure that says why there is none.
// The core never shows a message itself; the window that called it decides how to show the
// message.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_message(std::move(failure.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    // Why there is no value; empty when there is one.
    const QString& message() const { return m_message; }

private:
    std::optional<T> m_value;
    QString m_message;
};

// "Done, or why not": an operation without a value.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_ok(false), m_message(std::move(failure.message)) {}

    static Result done() { return {}; }

    bool ok() const { return m_ok; }
    // The next operation when this one is done; this failure otherwise, without running it.
    template <typename F> Result andThen(F&& next) const { return m_ok ? Result(next()) : *this; }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return m_message; }

private:
    bool m_ok = true;
    QString m_message;
};
