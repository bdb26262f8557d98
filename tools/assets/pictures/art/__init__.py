"""Picture generators of the app package: flat cartoon art drawn with cairo in design coordinates."""
