// Juego de objetos de pantalla (provisional).
