#pragma once

#include <QtGlobal>

namespace qarn::data::demo {

// Pseudo-random numbers that come out the same with every compiler and standard library
// (splitmix64), so a seed always yields the same data.
class Aleatorio {
public:
    explicit Aleatorio(quint64 semente) : estado_(semente) {}

    // An independent sequence for one stream of the data: drawing more numbers in one stream
    // never shifts the numbers of another.
    static Aleatorio derivado(quint64 semente, quint64 parte)
    {
        Aleatorio mistura(semente * 0x9E3779B97F4A7C15ULL ^ (parte + 1) * 0xD1B54A32D192ED03ULL);
        return Aleatorio(mistura.proximo());
    }

    quint64 proximo()
    {
        estado_ += 0x9E3779B97F4A7C15ULL;
        quint64 z = estado_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from minimo to maximo, both included.
    int entre(int minimo, int maximo)
    {
        const quint64 faixa = quint64(qint64(maximo) - qint64(minimo) + 1);
        return int(qint64(minimo) + qint64(proximo() % faixa));
    }

    // A fraction in [0, 1).
    double fracao() { return double(proximo() >> 11) * (1.0 / 9007199254740992.0); }

    double entre(double minimo, double maximo) { return minimo + (maximo - minimo) * fracao(); }

    bool chance(double probabilidade) { return fracao() < probabilidade; }

private:
    quint64 estado_;
};

}  // namespace qarn::data::demo
