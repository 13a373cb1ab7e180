"""Screen template builders, one module per screen family; each module has a SCREENS table."""
