// Placeholder until the layout engine lands.
