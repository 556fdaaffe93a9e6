// placeholder until the drawing tests land
