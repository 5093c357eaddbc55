#pragma once

#include <type_traits>
#include <utility>

namespace qarn {

// A process-wide value through which a lower layer reaches what an upper layer provides (the
// message boxes, the wait window, the preview...). Only an Instalacao changes it, so a value stays
// installed exactly as long as the object that installed it.
template <class T>
class Costura {
public:
    const T& atual() const { return valor_; }

private:
    template <class>
    friend class Instalacao;

    T valor_{};
};

// Installs a value in a seam for its own life and puts back the value it replaced when it ends.
// Guards held as locals or as members in start-up order therefore come off in reverse by themselves.
template <class T>
class Instalacao {
public:
    Instalacao(Costura<T>& costura, std::type_identity_t<T> valor)
        : costura_(costura), anterior_(std::exchange(costura.valor_, std::move(valor)))
    {
    }
    ~Instalacao() { costura_.valor_ = std::move(anterior_); }
    Instalacao(const Instalacao&) = delete;
    Instalacao& operator=(const Instalacao&) = delete;

private:
    Costura<T>& costura_;
    T anterior_;
};

}  // namespace qarn
