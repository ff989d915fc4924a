#error "Widgets belong to the window layer (app/, platform/widgets, shared/controls): this layer may not include them."
