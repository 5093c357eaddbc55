#pragma once

#include <exception>
#include <utility>

namespace qarn {

// Runs an action when the scope it guards is left, however it is left: the undoing of a temporary
// change that must happen on the normal way out and on an exception alike.
template <typename Acao>
class AoSair {
public:
    explicit AoSair(Acao acao) : acao_(std::move(acao)) {}
    ~AoSair() { acao_(); }
    AoSair(const AoSair&) = delete;
    AoSair& operator=(const AoSair&) = delete;

private:
    Acao acao_;
};

// Runs an action only when the scope it guards is left by an exception: the undoing of work that
// stands when it completes. Counting the exceptions in flight, rather than asking whether there is
// one, keeps it right inside a destructor that runs while another exception unwinds the stack.
template <typename Acao>
class DesfazSeFalhar {
public:
    explicit DesfazSeFalhar(Acao acao) : acao_(std::move(acao)) {}
    ~DesfazSeFalhar()
    {
        if (std::uncaught_exceptions() > emCurso_)
            acao_();
    }
    DesfazSeFalhar(const DesfazSeFalhar&) = delete;
    DesfazSeFalhar& operator=(const DesfazSeFalhar&) = delete;

private:
    Acao acao_;
    int emCurso_ = std::uncaught_exceptions();
};

}  // namespace qarn
