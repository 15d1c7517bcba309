// Motor de ficheros de registros (provisional).
