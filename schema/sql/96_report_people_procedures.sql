-- Procedures the occupant and contact reports share with the grave reports:
-- the occupants of a grave, the people linked to a deed and the caretakers of
-- an occupant, each shaped for printing.

SET TERM ^ ;

-- The occupants of a grave (cemetery code and occupancy number), by level.
-- BYLEVELYN 'Y' or 'y' lists them by level; any other value by name.
create procedure QV_RPT_CEMOCCFORID_EXEC (GRAVE_CODE varchar(10), GRAVE_OCCIDNBR integer, BYLEVELYN varchar(1))
returns (OCCCEMCODE varchar(10), OCCIDNBR integer, OCCLEVEL integer, OCCUPANT_ID integer,
         OCCLNAME varchar(60), OCCFNAME varchar(60), SUFFIX varchar(10), OCCTITLE varchar(20),
         SORTNAME varchar(200), OCCLEVELDESCRIPTION varchar(10), OCCDOB date,
         OCCDOD date, OCCDATEOFBURIAL date, OCCRELATIONTOOWNER varchar(36),
         BURIALTYPENAME varchar(60), OCCVETERAN varchar(1), INTERMENT varchar(10))
as
begin
  for select o.OCCCEMCODE, o.OCCIDNBR, o.OCCLEVEL, o.OCCUPANT_ID, o.OCCLNAME, o.OCCFNAME, o.SUFFIX,
             o.OCCTITLE,
             trim(coalesce(o.OCCLNAME, '')) || iif(trim(coalesce(o.OCCFNAME, '')) = '', '', ', ' || trim(o.OCCFNAME)),
             o.OCCLEVELDESCRIPTION, o.OCCDOB, o.OCCDOD, o.OCCDATEOFBURIAL, o.OCCRELATIONTOOWNER,
             b.BURIALTYPENAME, o.OCCVETERAN, o.INTERMENT
        from CEMOCC o
        left join CEMBRLTP b on b.BURIALTYPECODE = o.BURIALTYPECODE
       where o.OCCCEMCODE = :GRAVE_CODE and o.OCCIDNBR = :GRAVE_OCCIDNBR
       order by iif(upper(:BYLEVELYN) = 'Y', o.OCCLEVEL, 0), o.OCCLNAME_UPPER, o.OCCFNAME_UPPER, o.OCCLEVEL
      into :OCCCEMCODE, :OCCIDNBR, :OCCLEVEL, :OCCUPANT_ID, :OCCLNAME, :OCCFNAME, :SUFFIX,
           :OCCTITLE, :SORTNAME, :OCCLEVELDESCRIPTION, :OCCDOB, :OCCDOD, :OCCDATEOFBURIAL,
           :OCCRELATIONTOOWNER, :BURIALTYPENAME, :OCCVETERAN, :INTERMENT
  do
    suspend;
end^

-- The contacts linked to a deed, owners first, then by name. ALLCONTACTSYN
-- 'Y' or 'y' lists every linked contact; any other value the owners only.
create procedure QV_RPT_CONTACTFORGRAVE_EXEC (DEED_CEMCODE varchar(10), DEED_NBR varchar(30),
                                             ALLCONTACTSYN varchar(1))
returns (CONTACT_ID integer, LAST_NAME varchar(60), FIRST_NAME varchar(60),
         SUFFIX varchar(10), TITLE varchar(20), SORTNAME varchar(200), MAILNAME varchar(200),
         ADDRESS1 varchar(36), ADDRESS2 varchar(36), CITY varchar(36), STATE varchar(6),
         ZIPCODE varchar(10), PHONE varchar(13), EMAIL varchar(72), ISOWNER varchar(1),
         RELATION_TO_OWNER varchar(36))
as
begin
  for select c.CONTACT_ID, c.LAST_NAME, c.FIRST_NAME, c.SUFFIX, c.TITLE,
             trim(coalesce(c.LAST_NAME, '')) || iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME)),
             trim(trim(coalesce(c.FIRST_NAME, '')) || ' ' || trim(coalesce(c.LAST_NAME, ''))),
             c.ADDRESS1, c.ADDRESS2, c.CITY, c.STATE, c.ZIPCODE, c.PHONE, c.EMAIL, cd.ISOWNER,
             cd.RELATION_TO_OWNER
        from QV_CONTACTS_DEEDS cd
        join QV_CONTACTS c on c.CONTACT_ID = cd.CONTACT_ID
       where cd.DEEDCEMCODE = :DEED_CEMCODE and cd.DEEDNBR = :DEED_NBR
         and (upper(:ALLCONTACTSYN) = 'Y' or upper(cd.ISOWNER) = 'Y')
       order by iif(upper(cd.ISOWNER) = 'Y', 0, 1), c.LAST_NAME_UPPER, c.FIRST_NAME_UPPER, c.CONTACT_ID
      into :CONTACT_ID, :LAST_NAME, :FIRST_NAME, :SUFFIX, :TITLE, :SORTNAME, :MAILNAME, :ADDRESS1,
           :ADDRESS2, :CITY, :STATE, :ZIPCODE, :PHONE, :EMAIL, :ISOWNER, :RELATION_TO_OWNER
  do
    suspend;
end^

-- The contacts who look after an occupant, with their role.
create procedure QV_RPT_CEMOCC_CARETAKERS_EXEC (OCC_CEMCODE varchar(10), OCC_IDNBR integer,
                                               OCC_LEVEL integer)
returns (CARETAKER_ID integer, CONTACT_ID integer, LAST_NAME varchar(60),
         FIRST_NAME varchar(60), SUFFIX varchar(10), SORTNAME varchar(200),
         ADDRESS1 varchar(36), ADDRESS2 varchar(36), CITY varchar(36), STATE varchar(6),
         ZIPCODE varchar(10), PHONE varchar(13), EMAIL varchar(72),
         RELATIONSHIPTOOCCUPANT varchar(36), RELATIONSHIPTOOWNER varchar(36),
         ROLE_NAME varchar(60))
as
begin
  for select t.CARETAKER_ID, c.CONTACT_ID, c.LAST_NAME, c.FIRST_NAME, c.SUFFIX,
             trim(coalesce(c.LAST_NAME, '')) || iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME)),
             c.ADDRESS1, c.ADDRESS2, c.CITY, c.STATE, c.ZIPCODE, c.PHONE, c.EMAIL,
             t.RELATIONSHIPTOOCCUPANT, t.RELATIONSHIPTOOWNER, r.ROLE_NAME
        from QV_CARETAKERS t
        join QV_CONTACTS c on c.CONTACT_ID = t.CONTACT_ID
        left join QV_ROLES r on r.ROLE_ID = t.ROLE_ID
       where t.OCCCEMCODE = :OCC_CEMCODE and t.OCCIDNBR = :OCC_IDNBR and t.OCCLEVEL = :OCC_LEVEL
       order by t.CARETAKER_ID
      into :CARETAKER_ID, :CONTACT_ID, :LAST_NAME, :FIRST_NAME, :SUFFIX, :SORTNAME, :ADDRESS1,
           :ADDRESS2, :CITY, :STATE, :ZIPCODE, :PHONE, :EMAIL, :RELATIONSHIPTOOCCUPANT,
           :RELATIONSHIPTOOWNER, :ROLE_NAME
  do
    suspend;
end^

SET TERM ; ^

commit;
