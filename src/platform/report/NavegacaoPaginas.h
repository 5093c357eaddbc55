#pragma once

#include <QString>

namespace qarn::report {

// Page and zoom state of the print preview, kept apart from the window so it is tested without one.
class NavegacaoPaginas {
public:
    explicit NavegacaoPaginas(int total) : total_(total < 1 ? 1 : total) {}

    int atual() const { return atual_; }  // from 1
    int total() const { return total_; }
    void primeira() { atual_ = 1; }
    void ultima() { atual_ = total_; }
    void anterior() { vaiPara(atual_ - 1); }
    void proxima() { vaiPara(atual_ + 1); }
    void vaiPara(int pagina);
    bool podeVoltar() const { return atual_ > 1; }
    bool podeAvancar() const { return atual_ < total_; }

    double zoom() const { return zoom_; }
    void aproxima();
    void afasta();
    void defineZoom(double zoom);  // kept between kZoomMinimo and kZoomMaximo

    QString rotulo() const;  // "Página 2 de 5"

    static constexpr double kZoomMinimo = 0.25;
    static constexpr double kZoomMaximo = 4.0;

private:
    int total_;
    int atual_ = 1;
    double zoom_ = 1.0;
};

}  // namespace qarn::report
