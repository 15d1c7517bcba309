// El icono del programa (menu del escritorio y ventana), hecho del escudo de systm\alum.pcx.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Lados de los iconos que se instalan; la ventana usa ICONO_VENTANA.
constexpr int ICONO_LADOS[] = {16, 32, 48, 64, 128, 256};
constexpr int ICONO_VENTANA = 64;

// Nombre del icono y de la entrada del escritorio.
constexpr const char* ICONO_NOMBRE = "org.example.alumnos";

// Un icono cuadrado de lado x lado pixels RGBA (no premultiplicado) con el escudo centrado, a
// partir de los bytes del PCX del escudo (240x279, valores 0 a 4 y 0xFF transparente). Cada
// pixel es la media exacta de lo que cubre del escudo. false si el PCX no es el del escudo.
bool icono_del_escudo(const std::string& pcx, int lado, std::vector<uint8_t>& rgba);

// El escudo en vectores, para el icono escalable: un SVG cuadrado con el escudo centrado y cada
// pixel del escudo un cuadrado de su color (los tramos iguales de filas seguidas, un rectangulo).
// "" si el PCX no es el del escudo.
std::string icono_svg_del_escudo(const std::string& pcx);
