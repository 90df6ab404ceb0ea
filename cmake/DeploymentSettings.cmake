# Deployment settings: values that belong to a deployment, not to the code (ad network identifiers,
# service addresses). This file is the one place they are kept, with their current values; override
# any of them at configure time with -D<NAME>=<value>. They reach the code through the generated
# header DeploymentSettings.h (include directory ${GLIMMER_SETTINGS_DIR}).

# Ad network identifiers, 38 characters each in the network's published form (these are the
# network's public test identifiers, which serve test ads only).
set(GLIMMER_ADMOB_APP_ID "ca-app-pub-3940256099942544~3347511713" CACHE STRING "Ad network application id")
set(GLIMMER_ADMOB_BANNER_UNIT_ID "ca-app-pub-3940256099942544/6300978111" CACHE STRING "Banner ad unit id")
set(GLIMMER_ADMOB_REWARDED_VIDEO_UNIT_ID "ca-app-pub-3940256099942544/5224354917"
  CACHE STRING "Rewarded video ad unit id")

# Base address of the file storage service that holds the web information files, ending with "/".
set(GLIMMER_WEB_INFO_BASE_URL "https://storage.example.invalid/" CACHE STRING "Web information storage address")

# Address of the maker's web site whose in-app pages the web page dialog shows, ending with "/hollow/".
set(GLIMMER_WEB_SITE_URL "https://www.example.invalid/hollow/" CACHE STRING "In-app web pages address")

# The backup service: its time endpoint on the API host and its manifest on the storage host (https;
# every other address of the service comes from their answers).
set(GLIMMER_BACKUP_TIME_URL "https://api.example.invalid/api/time" CACHE STRING "Backup service time endpoint")
set(GLIMMER_BACKUP_MANIFEST_URL "https://storage.example.invalid/manifest/prod.json"
  CACHE STRING "Backup service manifest address")

# The title's recommended-app button: the invitation link of the maker's recommended app on the
# attribution-link service (one link for every language).
set(GLIMMER_RECOMMEND_APP_URL "https://app.example.invalid/recommend" CACHE STRING "Recommended app invitation link")

# The contact pages the title's account-deletion button opens: Japanese, and Chinese (both scripts).
set(GLIMMER_CONTACT_URL_JA "https://www.example.invalid/contact/" CACHE STRING "Contact page (Japanese)")
set(GLIMMER_CONTACT_URL_ZH "https://www.example.invalid/zh/contact/" CACHE STRING "Contact page (Chinese)")

set(GLIMMER_SETTINGS_DIR ${GLIMMER_GENERATED_DIR}/settings)
configure_file(${CMAKE_CURRENT_LIST_DIR}/DeploymentSettings.h.in ${GLIMMER_SETTINGS_DIR}/DeploymentSettings.h @ONLY)
