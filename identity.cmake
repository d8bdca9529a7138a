# The project's identity, kept here alone: the software-centre ID (also the name of the desktop
# entry and the icon) and the addresses that the desktop entry, the software-centre entry, the
# About window and the package name. The domain and the code-hosting organisation are not yet
# registered; until they are, these are the names the project will take.
set(PULOGRAD_APP_ID org.pulograd.pulograd)
set(PULOGRAD_TEAM_NAME "Pulograd team")
set(PULOGRAD_TEAM_MAIL team@pulograd.org)
set(PULOGRAD_SUPPORT_MAIL support@pulograd.org)
set(PULOGRAD_HOMEPAGE https://pulograd.org)
set(PULOGRAD_HELP_URL https://pulograd.org/help)
set(PULOGRAD_REPOSITORY https://codeberg.org/pulograd/pulograd)
set(PULOGRAD_BUG_TRACKER https://codeberg.org/pulograd/pulograd/issues)
