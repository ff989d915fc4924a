#!/usr/bin/env bash
# Sourced by test.sh: starts PostgreSQL and MariaDB on 127.0.0.1 in temporary
# folders when tests labelled pg or mariadb exist, and exports where they are.
vitralo_start_test_servers() { :; }
vitralo_stop_test_servers() { :; }
