// Sets or unsets an environment variable for one test and puts the old value back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace pelkhid_test {

// Sets the variable, or removes it when value is null (Windows knows no empty variable: there an
// empty value removes it too).
inline void setEnv(const char *name, const char *value)
{
#if defined(_WIN32)
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

class EnvVar {
public:
    EnvVar(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        setEnv(name, value);
    }
    ~EnvVar() { setEnv(name_.c_str(), old_ ? old_->c_str() : nullptr); }
    EnvVar(const EnvVar &) = delete;
    EnvVar &operator=(const EnvVar &) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace pelkhid_test
