#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace qarn::test {

// Sets one environment variable for a scope and puts the old value back; a null value unsets it.
class EnvVar {
public:
    EnvVar(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~EnvVar()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace qarn::test
